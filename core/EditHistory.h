#pragma once
// Undo and redo of the changes made to one dump. A step is a range of dump bytes with its
// contents before and after; bytes rather than cells, so that a step taken in one
// organization undoes correctly in the other. Steps hold only the range they change.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TEditStep {
    int First = 0;                // the range's first byte
    std::vector<uint8_t> Before;  // the range as it was
    std::vector<uint8_t> After;   // and as the step leaves it
};

class TEditHistory {
public:
    // Applies the step to bytes and records it; false, changing nothing, when it changes
    // nothing, when its range does not lie within bytes, or when its Before and After
    // differ in size. Whatever had been undone can no longer be redone.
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

private:
    std::vector<TEditStep> steps_;
    size_t done_ = 0;
    // Steps done when the data were last opened or saved; -1 once that state was undone
    // and then overwritten by a new step, so no undo or redo reaches it any more.
    long saved_ = 0;
};
