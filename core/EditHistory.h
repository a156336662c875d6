#pragma once
// Undo and redo of the changes made to one dump slot. A step is a range of dump bytes
// with its contents before and after; bytes rather than cells, so that a step taken in
// one organization undoes correctly in the other.

#include <cstdint>
#include <vector>

#include "DumpModel.h"

struct TEditStep {
    int First = 0;                // the range's first byte
    std::vector<uint8_t> Before;  // the range as it was
    std::vector<uint8_t> After;   // and as the step leaves it
};

// The bytes behind cell address of the organization's view: one byte, or a word's two.
struct TByteRange {
    int First;
    int Count;
};
TByteRange BytesOfCell(TOrganization organization, int address);

// What taking the other side's values at the given cell addresses of the organization's
// view would do to own. Cells that either side does not hold are skipped. The step's
// range runs from the first to the last byte taken; Before equals After when nothing
// would change.
TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses);

class TEditHistory {
public:
    // Records a step already applied to the slot; a step that changes nothing is dropped.
    // Whatever had been undone can no longer be redone.
    void Record(TEditStep step);
    // Applies the step to the slot and records it; false when it changes nothing.
    bool Apply(TDumpSlot& slot, TEditStep step);

    bool Undo(TDumpSlot& slot);
    bool Redo(TDumpSlot& slot);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }

    // A freshly opened dump: nothing to undo or redo, nothing changed.
    void Clear();
    // The slot's data are now what its file holds.
    void MarkSaved();
    // The data differ from what was last opened or saved, as far as the steps tell:
    // undoing back to that point counts as unchanged.
    bool Modified() const;

private:
    std::vector<TEditStep> steps_;
    size_t done_ = 0;
    // Steps done when the data were last opened or saved; -1 once that state was undone
    // and then overwritten by a new step, so no undo or redo reaches it any more.
    long saved_ = 0;
};
