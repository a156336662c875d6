#include "ByteSwap.h"

#include <utility>

TEditStep SwapStep(const TDumpSlot& slot)
{
    TEditStep step;
    step.Before = ReadBytes(slot, 0, slot.Count);
    step.After = step.Before;
    for (size_t i = 0; i + 1 < step.After.size(); i += 2)
        std::swap(step.After[i], step.After[i + 1]);
    return step;
}

bool LooksByteSwapped(const TDumpSlot& left, const TDumpSlot& right)
{
    if (!left.Loaded || !right.Loaded || left.Count != right.Count || left.Count < 16)
        return false;
    const int words = left.Count / 2;
    int differ = 0;
    int differSwapped = 0;
    for (int i = 0; i < words; ++i) {
        const int a0 = left.Bytes[2 * i] & 0xFF, a1 = left.Bytes[2 * i + 1] & 0xFF;
        const int b0 = right.Bytes[2 * i] & 0xFF, b1 = right.Bytes[2 * i + 1] & 0xFF;
        if (a0 != b0 || a1 != b1)
            ++differ;
        if (a0 != b1 || a1 != b0)
            ++differSwapped;
    }
    return 2 * differ > words && 8 * differSwapped <= words;
}
