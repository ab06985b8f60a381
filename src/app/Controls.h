#pragma once

namespace zevode {

struct WindowSession;

// Which controls are usable while the hardware runs. Neither touches the
// status line, the progress bar or "Abbrechen".
void DisableControls(WindowSession& session);
// Enables the same controls; "Schreibschutz" then follows the selected chip.
void EnableControls(WindowSession& session);

}  // namespace zevode
