// A display's identification data: a 128-byte base block with a fixed eight-byte header,
// and as many 128-byte extension blocks as its byte 126 announces. Each block's bytes sum
// to 0 modulo 256, its last byte making up the difference.

#include "Checksums.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int BlockSize = 128;
const uint8_t Header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

bool Recognise(const std::vector<uint8_t>& dump)
{
    return dump.size() >= BlockSize && std::equal(std::begin(Header), std::end(Header), dump.begin());
}

TChecksumVerdict Check(const std::vector<uint8_t>& dump)
{
    TChecksumVerdict verdict;
    verdict.Rule = TChecksumRuleId::Edid;
    verdict.BlocksAnnounced = 1 + dump[126];
    // A dump often ends before the blocks announced (a patched count, a short read): only
    // the blocks it holds whole can be judged.
    const int held = std::min<int>(verdict.BlocksAnnounced, static_cast<int>(dump.size()) / BlockSize);
    for (int block = 0; block < held; ++block) {
        const int first = block * BlockSize;
        unsigned sum = 0;
        for (int i = first; i < first + BlockSize - 1; ++i)
            sum += dump[static_cast<size_t>(i)];
        TChecksumField field;
        field.First = first + BlockSize - 1;
        field.Block = block;
        field.Held = dump[static_cast<size_t>(field.First)];
        field.Expected = (0x100 - (sum & 0xFF)) & 0xFF;
        verdict.Fields.push_back(field);
    }
    return verdict;
}

}  // namespace

const TChecksumRule checksum_rules::Edid{TChecksumRuleId::Edid, Recognise, Check};
