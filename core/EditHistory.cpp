#include "EditHistory.h"

#include <algorithm>
#include <utility>

TByteRange BytesOfCell(TOrganization organization, int address)
{
    return organization == org8 ? TByteRange{address, 1} : TByteRange{2 * address, 2};
}

TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses)
{
    const int shared = std::min(ViewCount(own, organization), ViewCount(other, organization));
    int first = MaxDumpBytes;
    int end = 0;
    for (int address : addresses) {
        if (address < 0 || address >= shared)
            continue;
        const TByteRange range = BytesOfCell(organization, address);
        first = std::min(first, range.First);
        end = std::max(end, range.First + range.Count);
    }
    TEditStep step;
    if (end <= first)
        return step;
    step.First = first;
    step.Before = ReadBytes(own, first, end - first);
    step.After = step.Before;
    for (int address : addresses) {
        if (address < 0 || address >= shared)
            continue;
        const TByteRange range = BytesOfCell(organization, address);
        for (int j = range.First; j < range.First + range.Count; ++j)
            step.After[static_cast<size_t>(j - first)] = static_cast<uint8_t>(other.Bytes[j] & 0xFF);
    }
    return step;
}

void TEditHistory::Record(TEditStep step)
{
    if (step.Before == step.After)
        return;
    steps_.resize(done_);
    if (saved_ > static_cast<long>(done_))
        saved_ = -1;
    steps_.push_back(std::move(step));
    ++done_;
}

bool TEditHistory::Apply(TDumpSlot& slot, TEditStep step)
{
    if (step.Before == step.After)
        return false;
    WriteBytes(slot, step.First, step.After);
    Record(std::move(step));
    return true;
}

bool TEditHistory::Undo(TDumpSlot& slot)
{
    if (!CanUndo())
        return false;
    --done_;
    WriteBytes(slot, steps_[done_].First, steps_[done_].Before);
    return true;
}

bool TEditHistory::Redo(TDumpSlot& slot)
{
    if (!CanRedo())
        return false;
    WriteBytes(slot, steps_[done_].First, steps_[done_].After);
    ++done_;
    return true;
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
