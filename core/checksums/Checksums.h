#pragma once
// Checksums that devices keep in their configuration EEPROMs: a monitor's EDID, a memory
// module's SPD, a USB serial bridge's configuration. A device rejects data whose checksum
// does not match, so a patch that changes a covered byte must also change the checksum.
// Pure functions over a dump's bytes, whichever organization the window shows; the words
// for users are made by the window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CellLayout.h"
#include "Document.h"
#include "EditHistory.h"

enum class TChecksumRuleId { Edid, SpdSum, SpdDdr3, SpdDdr4, UsbBridge };

// One checksum stored in a dump: where it sits, what it holds and what the bytes it
// covers call for. A two-byte value is stored low byte first.
struct TChecksumField {
    int First = 0;  // its first byte
    int Width = 1;  // 1 or 2 bytes
    int Block = 0;  // the block it guards: an EDID block, a DDR4 half; 0 for a single one
    uint32_t Held = 0;
    uint32_t Expected = 0;
    bool Right() const { return Held == Expected; }
};

struct TChecksumVerdict {
    TChecksumRuleId Rule = TChecksumRuleId::Edid;
    uint8_t MemoryType = 0;   // SPD: byte 2, the kind of memory the module carries
    int BlocksAnnounced = 0;  // EDID: block 0 and the extensions byte 126 announces
    std::vector<TChecksumField> Fields;  // in the order of the dump; EDID: one per block held
    bool AllRight() const;
    int WrongCount() const;
};

// A rule: whether a dump is of its kind, and the verdict on its checksums. Check is only
// called on a dump the rule recognises.
struct TChecksumRule {
    TChecksumRuleId Id;
    bool (*Recognise)(const std::vector<uint8_t>& dump);
    TChecksumVerdict (*Check)(const std::vector<uint8_t>& dump);
};

// A field's value, its Held or its Expected, as the organization's view shows its bytes:
// in the 8-bit view the value itself (2 digits a byte); in the 16-bit view, where the grid
// shows each word high byte first, a 2-byte field at an even address is the word the grid
// shows (its value's bytes exchanged, as it is stored low byte first), one at an odd
// address lies in two words and is given byte by byte in the order of the dump, separated
// by a blank, and a 1-byte field is its byte. Upper-case hex digits.
std::string FieldValueText(const TChecksumField& field, uint32_t value, TOrganization organization);

// Every rule, in the order they are tried. Their headers exclude one another (byte 2
// alone tells them apart), so at most one recognises a dump.
const std::vector<TChecksumRule>& ChecksumRules();

// The verdict of the rule that recognises the dump; nothing when none does.
std::optional<TChecksumVerdict> CheckChecksums(const std::vector<uint8_t>& dump);

// The dump with every checksum its rule recognises set to what its bytes call for; an
// unrecognised dump comes back as it is.
std::vector<uint8_t> FixChecksums(const std::vector<uint8_t>& dump);

// The one step that sets the slot's checksums right: the range from the first to the last
// byte changed. Before equals After when nothing is recognised or all is right. It works
// on the data whether or not the side shows them.
TEditStep ChecksumFixStep(const TDumpSlot& slot);

// Of the given cell addresses of the organization's view, how many touch a byte where
// either verdict stores a checksum.
int ChecksumCellCount(const std::vector<int>& addresses, TOrganization organization,
                      const TChecksumVerdict& left, const TChecksumVerdict& right);

// The rules, each in a file of its own.
namespace checksum_rules {
extern const TChecksumRule Edid;
extern const TChecksumRule SpdSum;
extern const TChecksumRule SpdDdr3;
extern const TChecksumRule SpdDdr4;
extern const TChecksumRule UsbBridge;

// CRC-16 with polynomial 0x1021, initial value 0, most significant bit first, no final
// XOR, over bytes first..last of the dump. Shared by the DDR3 and DDR4 rules.
uint16_t SpdCrc(const std::vector<uint8_t>& dump, int first, int last);
}  // namespace checksum_rules
