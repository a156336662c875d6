#include "ByteSwap.h"

#include <algorithm>
#include <utility>

TEditStep SwapStep(const TDumpSlot& slot)
{
    // Only the words whose two bytes differ change; the step runs from the first of them
    // to the last.
    const int words = slot.Count() / 2;
    int first = 0;
    while (first < words && slot.Byte(2 * first) == slot.Byte(2 * first + 1))
        ++first;
    int end = words;
    while (end > first && slot.Byte(2 * end - 2) == slot.Byte(2 * end - 1))
        --end;
    TEditStep step;
    step.Kind = TEditStep::SwapPairs;
    step.First = 2 * first;
    step.Count = 2 * (end - first);
    return step;
}

bool LooksByteSwapped(const TDumpSlot& left, const TDumpSlot& right)
{
    if (!left.Shows() || !right.Shows() || left.Count() != right.Count() || left.Count() < 16)
        return false;
    const int words = std::min(left.Count(), SwapJudgedBytes) / 2;
    const uint8_t* a = left.Bytes().data();
    const uint8_t* b = right.Bytes().data();
    int differ = 0;
    int differSwapped = 0;
    for (int i = 0; i < words; ++i) {
        const uint8_t a0 = a[2 * i], a1 = a[2 * i + 1];
        const uint8_t b0 = b[2 * i], b1 = b[2 * i + 1];
        differ += (a0 != b0 || a1 != b1) ? 1 : 0;
        differSwapped += (a0 != b1 || a1 != b0) ? 1 : 0;
        // The verdict is settled once either count has gone too far: most pairs of
        // unrelated or equal dumps are told apart in their first few words.
        if (8 * differSwapped > words || 2 * (differ + (words - i - 1)) <= words)
            return false;
    }
    return 2 * differ > words && 8 * differSwapped <= words;
}
