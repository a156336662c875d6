/*
 * Keeps the applied steps in one list that done_ splits: steps before it can be undone, those from
 * it on redone. Apply checks a step once, writes it and appends it; Undo and Redo just move done_
 * and write without checking again. So the caller must pass the same bytes, at the same size, each
 * time.
 */
#include "EditHistory.h"

#include <algorithm>
#include <utility>

namespace {

void SwapPairs(std::vector<uint8_t>& bytes, int first, int count)
{
    for (int i = first; i + 1 < first + count; i += 2)
        std::swap(bytes[static_cast<size_t>(i)], bytes[static_cast<size_t>(i) + 1]);
}

// Does the step, or its undo (Before written back); a swap undoes itself.
void Write(std::vector<uint8_t>& bytes, const TEditStep& step, bool undo)
{
    if (step.Kind == TEditStep::SwapPairs) {
        SwapPairs(bytes, step.First, step.Count);
        return;
    }
    const std::vector<uint8_t>& values = undo ? step.Before : step.After;
    std::copy(values.begin(), values.end(), bytes.begin() + step.First);
}

bool Valid(const std::vector<uint8_t>& bytes, const TEditStep& step)
{
    if (step.First < 0)
        return false;
    if (step.Kind == TEditStep::SwapPairs)
        return step.Count > 0 && step.Count % 2 == 0 && static_cast<size_t>(step.First) + step.Count <= bytes.size();
    return step.Before != step.After && step.After.size() == step.Before.size() &&
           static_cast<size_t>(step.First) + step.After.size() <= bytes.size();
}

}  // namespace

bool TEditHistory::Apply(std::vector<uint8_t>& bytes, TEditStep step)
{
    if (!Valid(bytes, step))
        return false;
    Write(bytes, step, false);
    // Comes after the check, so a refused step leaves the redoable ones in place.
    steps_.resize(done_);
    // Saved at 3 steps and undone to 1, the saved state is lost here; without the -1, two more
    // steps would bring done_ back to 3 and pass for unmodified.
    if (saved_ > static_cast<long>(done_))
        saved_ = -1;
    steps_.push_back(std::move(step));
    ++done_;
    return true;
}

const TEditStep* TEditHistory::Undo(std::vector<uint8_t>& bytes)
{
    if (!CanUndo())
        return nullptr;
    --done_;
    Write(bytes, steps_[done_], true);
    // Points into steps_, so a later successful Apply or a Clear can leave it dangling.
    return &steps_[done_];
}

const TEditStep* TEditHistory::Redo(std::vector<uint8_t>& bytes)
{
    if (!CanRedo())
        return nullptr;
    Write(bytes, steps_[done_], false);
    return &steps_[done_++];
}

void TEditHistory::Clear()
{
    steps_.clear();
    done_ = 0;
    saved_ = 0;
}

void TEditHistory::MarkSaved()
{
    saved_ = static_cast<long>(done_);
}

bool TEditHistory::Modified() const
{
    return saved_ != static_cast<long>(done_);
}

size_t TEditHistory::HeldBytes() const
{
    size_t held = 0;
    for (const TEditStep& step : steps_)
        held += step.Before.size() + step.After.size();
    return held;
}
