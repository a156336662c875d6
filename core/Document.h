#pragma once
// A side's dump document: the dump's bytes, its undo history, whether it is loaded or
// blanked, and the notices of its changes. Every change goes through one call that records
// one undo step and tells the document's views which bytes it changed. The file the side
// stands for is its own owner's (SideFile.h).
//
// A dump is the chip's contents as bytes, byte 0 first; 16-bit words are big-endian
// (byte 2i is the high byte of word i) and are computed from the bytes when asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ByteSpan.h"
#include "CellLayout.h"
#include "EditHistory.h"

// What a document tells its views after a change.
struct TDumpChange {
    enum TKind {
        Bytes,   // Span's bytes took other values; the size is unchanged. Whether the
                 // data count as unsaved may have changed with them (Modified).
        Reset,   // a load: everything may differ, the size and the blanking included
        Shown,   // blanked or shown again; a change of a blanked side's bytes tells
                 // this first, then Bytes
        Status,  // a save: the side stands for the file saved to, and its data count as
                 // saved; no byte changed
    };
    TKind Kind = Bytes;
    TByteSpan Span;
};

class TDumpSlot {
public:
    using TListener = std::function<void(const TDumpChange&)>;

    TDumpSlot() = default;
    TDumpSlot(const TDumpSlot&) = delete;
    TDumpSlot& operator=(const TDumpSlot&) = delete;

    // A loaded document holding bytes: for --diff, tests and tools.
    explicit TDumpSlot(std::vector<uint8_t> bytes);

    // --- The dump ---
    int Count() const { return static_cast<int>(bytes_.size()); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint8_t Byte(int index) const { return bytes_[static_cast<size_t>(index)]; }
    // Word index, high byte first; the index must lie below Count() / 2.
    uint32_t Word(int index) const;
    // How many cells of the view the data fill whole: Count bytes, or Count/2 words. An
    // odd last byte fills no word; CellCount counts its cell too.
    int ViewCount(TOrganization organization) const;
    // How many cells of the view show data: ViewCount, and under 16-bit one more for a
    // dump of odd length, whose last cell holds its last byte alone.
    int CellCount(TOrganization organization) const;
    // How many of the dump's bytes cell address of the view holds: 1 for a byte, 2 for a
    // word, 1 for the last cell of a dump of odd length under 16-bit, 0 past the data.
    int CellWidth(TOrganization organization, int address) const;
    // The value of cell address of the view: its byte, its word, or the odd last byte
    // alone; the address must lie below CellCount.
    uint32_t CellValue(TOrganization organization, int address) const;
    // count bytes from first on, clipped to the dump.
    std::vector<uint8_t> Read(int first, int count) const;

    // --- Its state ---
    // An OPEN has filled it (an empty file counts too).
    bool Loaded() const { return loaded_; }
    // CLEAR blanked its table; a change of organization, an OPEN cancelled or any change
    // of its bytes shows it again. Its data stay as they are.
    bool Blanked() const { return blanked_; }
    // Loaded and not blanked: its table shows its data.
    bool Shows() const { return loaded_ && !blanked_; }
    void Blank();
    void Show();

    // --- Changes: each records one undo step and returns the bytes it changed ---
    // Typing: stores the text of an edited cell (hex digits, at most the cell's width) at
    // cell address of the view: a byte, a word, or under 16-bit the odd last byte alone.
    // Nothing changes for a text that does not convert, a value too wide for the cell, or
    // an address past the data.
    TByteSpan StoreCellText(TOrganization organization, int address, const std::string& text);
    // Take, paste, swap, checksum fix: the step's After bytes replace its range, which
    // must lie within the data; a step that changes nothing records nothing. The step
    // recorded takes its Before from the document, whatever the step brought, so that
    // an undo always gives back what was there.
    TByteSpan Apply(TEditStep step);
    TByteSpan Undo();
    TByteSpan Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The data differ from what was last opened or saved, as far as the history tells.
    bool Modified() const { return history_.Modified(); }
    // The bytes its undo history keeps.
    size_t HistoryBytes() const { return history_.HeldBytes(); }

    // --- Whole documents, from a file or to one ---
    // The bytes a read gave, byte 0 first; the history starts afresh.
    void Replace(std::vector<uint8_t> bytes);
    // The document was just written whole: its data count as saved.
    void MarkSaved();

    // --- Views ---
    // Calls listener after every change until the returned id is passed to Unlisten.
    // While it is told, a listener may listen or unlisten, itself or another; one that
    // is unlistened before its turn is not told, one that starts listening is told from
    // the next change on. Watching changes nothing, so a view of a document it may only
    // read (the other side's, for the marks) can watch it too.
    int Listen(TListener listener) const;
    void Unlisten(int id) const;

private:
    void Tell(const TDumpChange& change);
    TByteSpan Changed(TByteSpan span);

    std::vector<uint8_t> bytes_;
    bool loaded_ = false;
    bool blanked_ = false;
    TEditHistory history_;
    struct TListenerEntry {
        int Id;
        TListener Listener;
    };
    mutable std::vector<TListenerEntry> listeners_;
    mutable int nextListener_ = 1;
};

// What taking the other side's values at the given cell addresses of the organization's
// view would do to own. Only bytes both sides hold are taken: a cell either side does not
// hold is skipped, and of a word cell where one side holds only the odd last byte, that
// byte is taken. The step's range runs from the first to the last byte taken; Before
// equals After when nothing would change.
TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses);
