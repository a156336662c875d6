#pragma once
// Undo and redo of the changes made to one dump. A step is a range of dump bytes with its
// contents before and after, or what a change did to a range when doing it again undoes
// it (a swap of byte pairs), so that a swap of a 16 MiB dump costs a few integers; bytes
// rather than cells, so that a step taken in one organization undoes correctly in the
// other. Steps hold only the range they change.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TEditStep {
    enum TKind {
        Replace,    // After replaces the range, which held Before
        SwapPairs,  // bytes 2i and 2i+1 of the Count bytes from First on are exchanged
    };
    int First = 0;                // the range's first byte
    std::vector<uint8_t> Before;  // Replace: the range as it was
    std::vector<uint8_t> After;   // and as the step leaves it
    TKind Kind = Replace;
    int Count = 0;  // SwapPairs: the bytes of the range, an even number
    // The bytes of the range the step changes.
    int Size() const { return Kind == SwapPairs ? Count : static_cast<int>(After.size()); }
};

class TEditHistory {
public:
    // Applies the step to bytes and records it; false, changing nothing, when it changes
    // nothing, when its range does not lie within bytes, when its Before and After
    // differ in size, or when a swap's range is empty or of odd length. Whatever had been
    // undone can no longer be redone.
    bool Apply(std::vector<uint8_t>& bytes, TEditStep step);

    // The step undone or redone, applied to bytes; nullptr when there is none.
    const TEditStep* Undo(std::vector<uint8_t>& bytes);
    const TEditStep* Redo(std::vector<uint8_t>& bytes);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }

    // A freshly opened dump: nothing to undo or redo, nothing changed.
    void Clear();
    // The data are now what their file holds.
    void MarkSaved();
    // The data differ from what was last opened or saved, as far as the steps tell:
    // undoing back to that point counts as unchanged.
    bool Modified() const;
    // The bytes the steps keep, before and after: what the history costs beyond its steps'
    // few integers each.
    size_t HeldBytes() const;

private:
    std::vector<TEditStep> steps_;
    size_t done_ = 0;
    // Steps done when the data were last opened or saved; -1 once that state was undone
    // and then overwritten by a new step, so no undo or redo reaches it any more.
    long saved_ = 0;
};
