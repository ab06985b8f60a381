#pragma once

struct Session;

// Which controls are usable while the hardware runs. Neither touches the
// status line, the progress bar or "Abbrechen".
void DisableControls(Session& session);
// Enables the same controls; "Schreibschutz" then follows the selected chip.
void EnableControls(Session& session);
