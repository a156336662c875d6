/*
 * Keeps the steps in one list split by done_: those before it are applied, those from it on can be
 * redone. Undo and redo move that split and copy a step's bytes over its range. They check no
 * bounds, so they need the buffer Apply changed, at its size.
 */
#include "EditHistory.h"

#include <algorithm>
#include <utility>

namespace {

void Write(std::vector<uint8_t>& bytes, int first, const std::vector<uint8_t>& values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + first);
}

}  // namespace

bool TEditHistory::Apply(std::vector<uint8_t>& bytes, TEditStep step)
{
    if (step.Before == step.After || step.First < 0 || step.After.size() != step.Before.size() ||
        static_cast<size_t>(step.First) + step.After.size() > bytes.size())
        return false;
    Write(bytes, step.First, step.After);
    steps_.resize(done_);
    // Saved at 3 and undone to 1, a new step makes 2; a later 3 would be different data, so the
    // mark goes.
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
    Write(bytes, steps_[done_].First, steps_[done_].Before);
    // Points into steps_, so a later Apply or Clear can invalidate it.
    return &steps_[done_];
}

const TEditStep* TEditHistory::Redo(std::vector<uint8_t>& bytes)
{
    if (!CanRedo())
        return nullptr;
    Write(bytes, steps_[done_].First, steps_[done_].After);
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
