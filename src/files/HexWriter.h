#pragma once

#include <cstdint>

#include "files/HexFormat.h"
#include "files/LineSink.h"

namespace zevode {

struct Session;

// The line formatters, one per record family. Each splits count bytes (1 to
// 65536) of data, whose first byte belongs at chip address, into records of
// HexLineLen data bytes (the last one may be shorter), writes each record as
// one line ending in CR LF, and counts every line it writes (or fails to
// write) in LineNumber. With FFSave off a full-length record of nothing but
// 0xFF is left out; the following records keep their addresses. Returns true
// when every byte was handled; false after "Hex-Zeile %lu\nkonnte nicht
// geschrieben werden" when a line could not be written (sink.LastError()
// then holds the error number for the file-error notice).

// Intel data records (type 00) with the low 16 bits of address.
bool FormatIntelLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count);
// S1, S2 or S3 records, chosen by each record's full address. A record never
// holds more bytes than its count byte can carry (252, 251 and 250 data
// bytes), whatever HexLineLen says.
bool FormatMotorolaLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address,
                         uint32_t count);
// MOS Technology records with the low 16 bits of address.
bool FormatMosLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count);
// Tektronix records with the low 16 bits of address.
bool FormatTektronixLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address,
                          uint32_t count);

// The formatter of a format's family (2..9); false for any other value.
bool FormatLines(Session& session, HexFormat format, LineSink& sink, const uint8_t* data, uint32_t address,
                 uint32_t count);

// The data part of a HEX file for one block of the chip: count bytes at
// address, formatted in the dialect of format (2..9). Intel32 puts the
// extended linear address record of the block first and addresses its
// records from 0 within it; IntelMCS86 does the same with an extended
// segment address record before every 256 bytes. Blocks start at multiples
// of 65536 (of 256 for IntelMCS86). False when a line was not written
// (after the formatter's notice for a data record; an address record has
// none of its own).
bool FormatHexBlock(Session& session, HexFormat format, LineSink& sink, const uint8_t* data, uint32_t address,
                    uint32_t count);

}  // namespace zevode
