#include "Document.h"

#include <algorithm>
#include <utility>

#include "HexDigits.h"

// --- TDumpSlot ---

TDumpSlot::TDumpSlot(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), loaded_(true)
{
}

uint32_t TDumpSlot::Word(int index) const
{
    return static_cast<uint32_t>(bytes_[static_cast<size_t>(2 * index)]) << 8 | bytes_[static_cast<size_t>(2 * index + 1)];
}

int TDumpSlot::ViewCount(TOrganization organization) const
{
    return organization == org8 ? Count() : Count() / 2;
}

int TDumpSlot::CellCount(TOrganization organization) const
{
    return organization == org8 ? Count() : (Count() + 1) / 2;
}

int TDumpSlot::CellWidth(TOrganization organization, int address) const
{
    if (address < 0 || address >= CellCount(organization))
        return 0;
    const TByteSpan cell = BytesOfCell(organization, address);
    return std::min(cell.End(), Count()) - cell.First;
}

uint32_t TDumpSlot::CellValue(TOrganization organization, int address) const
{
    if (organization == org8 || 2 * address + 1 == Count())
        return Byte(BytesOfCell(organization, address).First);
    return Word(address);
}

std::vector<uint8_t> TDumpSlot::Read(int first, int count) const
{
    // In 64 bits, so that no first and count, however far out, wrap round into the data.
    const int64_t from = std::clamp<int64_t>(first, 0, Count());
    const int64_t to = std::clamp<int64_t>(int64_t{first} + std::max(count, 0), from, Count());
    return std::vector<uint8_t>(bytes_.begin() + from, bytes_.begin() + to);
}

void TDumpSlot::Blank()
{
    if (blanked_)
        return;
    blanked_ = true;
    Tell({TDumpChange::Shown, {}});
}

void TDumpSlot::Show()
{
    if (!blanked_)
        return;
    blanked_ = false;
    Tell({TDumpChange::Shown, {}});
}

TByteSpan TDumpSlot::StoreCellText(TOrganization organization, int address, const std::string& text)
{
    uint32_t value = 0;
    const int width = CellWidth(organization, address);
    if (width == 0 || !ParseCellText(text, value) || value > (width == 1 ? 0xFFu : 0xFFFFu))
        return {};
    TEditStep step;
    step.First = BytesOfCell(organization, address).First;
    step.Before = Read(step.First, width);
    if (width == 2)
        step.After.push_back(static_cast<uint8_t>(value >> 8));
    step.After.push_back(static_cast<uint8_t>(value & 0xFF));
    return Apply(std::move(step));
}

TByteSpan TDumpSlot::Apply(TEditStep step)
{
    if (step.First < 0 || size_t(step.Size()) > bytes_.size() - std::min(bytes_.size(), size_t(step.First)))
        return {};
    const TByteSpan span{step.First, step.Size()};
    // The step may have been worked out before some other change; undo must give back
    // what the range holds now. A swap keeps no bytes: doing it again undoes it.
    if (step.Kind == TEditStep::Replace)
        step.Before = Read(span.First, span.Count);
    if (!history_.Apply(bytes_, std::move(step)))
        return {};
    return Changed(span);
}

TByteSpan TDumpSlot::Undo()
{
    const TEditStep* step = history_.Undo(bytes_);
    return step ? Changed({step->First, step->Size()}) : TByteSpan{};
}

TByteSpan TDumpSlot::Redo()
{
    const TEditStep* step = history_.Redo(bytes_);
    return step ? Changed({step->First, step->Size()}) : TByteSpan{};
}

TByteSpan TDumpSlot::Changed(TByteSpan span)
{
    // A changed dump is always shown: the user sees what the change did. Its views learn
    // that first, as all of its cells come back, not only the changed ones.
    if (blanked_) {
        blanked_ = false;
        Tell({TDumpChange::Shown, {}});
    }
    Tell({TDumpChange::Bytes, span});
    return span;
}

void TDumpSlot::Replace(std::vector<uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    loaded_ = true;
    blanked_ = false;
    history_.Clear();
    Tell({TDumpChange::Reset, {0, Count()}});
}

void TDumpSlot::MarkSaved()
{
    history_.MarkSaved();
    Tell({TDumpChange::Status, {}});
}

int TDumpSlot::Listen(TListener listener) const
{
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void TDumpSlot::Unlisten(int id) const
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const TListenerEntry& entry) { return entry.Id == id; }),
                     listeners_.end());
}

void TDumpSlot::Tell(const TDumpChange& change)
{
    // A listener may unlisten itself or another while it is told (a view that closes
    // takes its model with it), or make a new one listen. So each is looked up again
    // before its turn, among those that listened when the change was made, and called
    // through a copy that outlives its own unlistening.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const TListenerEntry& entry : listeners_)
        ids.push_back(entry.Id);
    for (int id : ids) {
        const auto entry = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const TListenerEntry& e) { return e.Id == id; });
        if (entry == listeners_.end())
            continue;
        const TListener listener = entry->Listener;
        listener(change);
    }
}

TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses)
{
    // The bytes of a cell both sides hold; an odd last byte is held alone.
    const int sharedBytes = std::min(own.Count(), other.Count());
    const auto held = [&](int address) {
        if (address < 0 || address >= std::min(own.CellCount(organization), other.CellCount(organization)))
            return TByteSpan{};
        const TByteSpan cell = BytesOfCell(organization, address);
        return TByteSpan{cell.First, std::min(cell.End(), sharedBytes) - cell.First};
    };
    int first = -1;
    int end = 0;
    for (int address : addresses) {
        const TByteSpan cell = held(address);
        if (cell.Empty())
            continue;
        first = first < 0 ? cell.First : std::min(first, cell.First);
        end = std::max(end, cell.End());
    }
    TEditStep step;
    if (first < 0)
        return step;
    step.First = first;
    step.Before = own.Read(first, end - first);
    step.After = step.Before;
    for (int address : addresses) {
        const TByteSpan cell = held(address);
        for (int j = cell.First; j < cell.End(); ++j)
            step.After[static_cast<size_t>(j - first)] = other.Byte(j);
    }
    return step;
}
