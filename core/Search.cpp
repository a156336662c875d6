#include "Search.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "HexDigits.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Each place the pattern could stand is judged by two of its bytes first, the whole
// pattern compared only where both match. The two are those least common in the pattern,
// different from each other where it has two values: the bytes a dump is full of (an
// erased flash's FF, runs of 00) mostly fill a pattern too, and judging by them would make
// every place a candidate. A plain loop over every place: its cost is one look per byte of
// the dump whatever the pattern, where a skip table's search is quick on random bytes but
// crawls through long runs.
class TSearcher {
public:
    explicit TSearcher(const std::vector<uint8_t>& pattern) : p_(pattern.data()), m_(pattern.size())
    {
        size_t count[256] = {};
        for (uint8_t byte : pattern)
            ++count[byte];
        for (size_t i = 1; i < m_; ++i)
            if (count[p_[i]] < count[p_[one_]])
                one_ = i;
        // The other: of another value if there is one, and then the least common of those.
        two_ = one_ == m_ - 1 ? 0 : m_ - 1;
        for (size_t i = 0; i < m_; ++i) {
            if (i == one_ || p_[i] == p_[one_])
                continue;
            if (p_[two_] == p_[one_] || count[p_[i]] < count[p_[two_]])
                two_ = i;
        }
    }

    // The first match starting in lo .. hi of data, or -1.
    int First(const uint8_t* data, int lo, int hi) const
    {
        if (lo > hi)
            return -1;
        if (m_ == 1) {
            // memchr runs through memory many bytes at a time.
            const void* at = std::memchr(data + lo, p_[0], static_cast<size_t>(hi - lo + 1));
            return at ? static_cast<int>(static_cast<const uint8_t*>(at) - data) : -1;
        }
        const uint8_t* one = data + one_;
        const uint8_t* two = data + two_;
        for (int at = lo; at <= hi; ++at)
            if (one[at] == p_[one_] && two[at] == p_[two_] && Matches(data + at))
                return at;
        return -1;
    }

    // The last match starting in lo .. hi of data, or -1.
    int Last(const uint8_t* data, int lo, int hi) const
    {
        if (lo > hi)
            return -1;
        if (m_ == 1) {
            // Read from the end: memchr has no backward twin everywhere.
            const std::reverse_iterator<const uint8_t*> from(data + hi + 1), to(data + lo);
            const auto at = std::find(from, to, p_[0]);
            return at == to ? -1 : static_cast<int>(at.base() - data) - 1;
        }
        const uint8_t* one = data + one_;
        const uint8_t* two = data + two_;
        for (int at = hi; at >= lo; --at)
            if (one[at] == p_[one_] && two[at] == p_[two_] && Matches(data + at))
                return at;
        return -1;
    }

private:
    // Byte by byte: where many places pass the first look, most fail within a byte or two,
    // and a call of memcmp would cost more than the look itself.
    bool Matches(const uint8_t* place) const
    {
        for (size_t k = 0; k < m_; ++k)
            if (place[k] != p_[k])
                return false;
        return true;
    }

    const uint8_t* p_;
    size_t m_;
    size_t one_ = 0;  // the two pattern bytes each place is judged by first
    size_t two_ = 0;
};

}  // namespace

std::optional<uint32_t> ParseAddress(const std::string& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    std::string digits = text.substr(first, end - first);
    const bool prefixed = digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const bool suffixed = !digits.empty() && (digits.back() == 'h' || digits.back() == 'H');
    if (prefixed && suffixed)
        return std::nullopt;
    if (prefixed)
        digits.erase(0, 2);
    else if (suffixed)
        digits.pop_back();
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

int FindBytes(const TDumpSlot& slot, const std::vector<uint8_t>& pattern, int fromByte, bool forward)
{
    const int n = slot.Count();
    const int m = static_cast<int>(pattern.size());
    if (!slot.Shows() || m == 0 || m > n)
        return -1;
    const uint8_t* data = slot.Bytes().data();
    const int lastStart = n - m;
    // Any place before the data searches as -1 does, any after it as n: no sum overflows.
    fromByte = std::clamp(fromByte, -1, n);
    const TSearcher searcher(pattern);
    if (forward) {
        const int after = searcher.First(data, std::max(0, fromByte + 1), lastStart);
        return after >= 0 ? after : searcher.First(data, 0, std::min(fromByte, lastStart));
    }
    const int before = searcher.Last(data, 0, std::min(fromByte - 1, lastStart));
    return before >= 0 ? before : searcher.Last(data, std::max(0, fromByte), lastStart);
}

TSearchPlace PlaceOfCell(int firstByte, int lastByte, bool forward)
{
    return forward ? TSearchPlace{lastByte, 1} : TSearchPlace{firstByte, 0};
}

TSearchMatch FindMatch(const TDumpSlot& left, const TDumpSlot& right, bool searchLeft, bool searchRight,
                       const std::vector<uint8_t>& pattern, TSearchPlace from, bool forward)
{
    const TDumpSlot* slots[2] = {&left, &right};
    const bool searched[2] = {searchLeft, searchRight};
    const auto key = [](int byte, int side) { return 2 * static_cast<int64_t>(byte) + side; };
    const int64_t fromKey = key(from.Byte, from.Side);
    TSearchMatch best;
    for (int side = 0; side < 2; ++side) {
        if (!searched[side])
            continue;
        // The side's matches that come after (before) from in the order of both sides: at
        // from's byte too where the side comes after (before) from's side there.
        int64_t start = from.Byte;
        if (forward && side > from.Side)
            start = start - 1;
        else if (!forward && side < from.Side)
            start = start + 1;
        const int byte = FindBytes(*slots[side], pattern, static_cast<int>(std::clamp<int64_t>(start, -1, INT32_MAX)), forward);
        if (byte < 0)
            continue;
        const int64_t k = key(byte, side);
        const bool wrapped = forward ? k <= fromKey : k >= fromKey;
        // The nearest: one before the end first, then the one nearest from.
        const bool better = !best.Found() || (wrapped != best.Wrapped ? !wrapped
                                                                      : forward ? k < key(best.Byte, best.Side)
                                                                                : k > key(best.Byte, best.Side));
        if (better)
            best = {byte, side, wrapped};
    }
    return best;
}
