#pragma once
// The difference scan behind the one rule for "differs": the cells CellDiffers finds
// differing, found by comparing many bytes at a time. DumpCompare, the list of differing
// ranges and the difference reports walk it; it is no part of the interface of core.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DumpCompare.h"

// Cells are compared by their bytes, many at a time, below the first cell some side shows
// differently from a plain run of bytes: the end of the shorter side's data, rounded down
// to whole cells of the view. There a cell differs exactly where its bytes do. From that
// cell on (an odd last byte shown alone, or only one side's data) every cell is put to
// CellDiffers itself, and so is every cell of a stretch found unequal.
class TDifferenceScan {
public:
    TDifferenceScan(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
        : left_(left), right_(right), organization_(organization), count_(ComparedCells(left, right, organization))
    {
        if (count_ == 0)
            return;
        const int both = std::min(left.Shows() ? left.Count() : 0, right.Shows() ? right.Count() : 0);
        cellBytes_ = ::CellBytes(organization);
        plainCells_ = both / cellBytes_;
        oneSidedCells_ = (both + cellBytes_ - 1) / cellBytes_;
    }

    int Count() const { return count_; }
    // Below this cell both sides show whole cells of plain bytes, so a cell differs
    // exactly where its bytes do and its values are the bytes themselves.
    int PlainCells() const { return plainCells_; }
    int CellBytes() const { return cellBytes_; }
    // From this cell on only one side shows anything, so every cell up to Count differs.
    int OneSidedCells() const { return std::min(oneSidedCells_, count_); }

    // The first differing cell of first .. end - 1; -1 for none.
    int First(int first, int end) const
    {
        int found = -1;
        Each(first, end, [&found](int cell) {
            found = cell;
            return false;
        });
        return found;
    }

    // The last differing cell of first .. end - 1; -1 for none.
    int Last(int first, int end) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int plainEnd = std::min(end, plainCells_);
        for (int cell = end - 1; cell >= std::max(first, plainEnd); --cell)
            if (Differs(cell))
                return cell;
        for (int cell = plainEnd; cell > first;) {
            const int stretchFirst = std::max(first, cell - StretchCells());
            if (!Alike(stretchFirst, cell))
                for (; cell > stretchFirst; --cell)
                    if (PlainDiffers(cell - 1))
                        return cell - 1;
            cell = stretchFirst;
        }
        return -1;
    }

    // Calls found(cell) for each differing cell of first .. end - 1, ascending, until it
    // returns false.
    template <typename TFound>
    void Each(int first, int end, TFound found) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int plainEnd = std::min(end, plainCells_);
        const int chunkCells = 8 / cellBytes_;
        for (int cell = first; cell < plainEnd;) {
            const int stretchEnd = std::min(plainEnd, cell + StretchCells());
            if (!Alike(cell, stretchEnd))
                // Inside a stretch found unequal, 8 equal bytes are passed over at once:
                // differences a few hundred bytes apart still leave most chunks equal.
                while (cell < stretchEnd) {
                    const int chunkEnd = std::min(stretchEnd, cell + chunkCells);
                    if (chunkEnd - cell == chunkCells && ChunkAlike(cell)) {
                        cell = chunkEnd;
                        continue;
                    }
                    for (; cell < chunkEnd; ++cell)
                        if (PlainDiffers(cell) && !found(cell))
                            return;
                }
            cell = stretchEnd;
        }
        // Past the shorter side's data only the other side shows anything: every cell differs.
        const int oneSided = std::max(first, std::min(end, oneSidedCells_));
        for (int cell = std::max(first, plainEnd); cell < end; ++cell)
            if ((cell >= oneSided || Differs(cell)) && !found(cell))
                return;
    }

    // How many cells of first .. end - 1 differ.
    int Tally(int first, int end) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int oneSided = std::max(first, std::min(end, oneSidedCells_));
        int tally = 0;
        Each(first, oneSided, [&tally](int) {
            ++tally;
            return true;
        });
        return tally + std::max(0, end - oneSided);
    }

    // How many rows of rowCells cells (a whole number of 8-byte chunks) from firstRow to
    // endRow - 1 hold a differing cell. Below the plain cells a row differs exactly where its
    // bytes do: equal stretches are passed over at once, and a row inside an unequal one takes
    // a comparison of each of its chunks.
    int RowTally(int firstRow, int endRow, int rowCells) const
    {
        const int64_t rows = (int64_t{count_} + rowCells - 1) / rowCells;
        const int64_t end = std::min<int64_t>(endRow, rows);
        const int64_t plainRows = std::min<int64_t>(end, plainCells_ / rowCells);
        const int64_t stretchRows = std::max(1, StretchCells() / rowCells);
        const int chunkCells = 8 / cellBytes_;
        int tally = 0;
        int64_t row = std::max(firstRow, 0);
        while (row < plainRows) {
            const int64_t stretchEnd = std::min(plainRows, row + stretchRows);
            if (!Alike(static_cast<int>(row * rowCells), static_cast<int>(stretchEnd * rowCells)))
                for (int64_t r = row; r < stretchEnd; ++r) {
                    const int first = static_cast<int>(r * rowCells);
                    for (int cell = first; cell < first + rowCells; cell += chunkCells)
                        if (!ChunkAlike(cell)) {
                            ++tally;
                            break;
                        }
                }
            row = stretchEnd;
        }
        // Past them, from each row that holds a difference on to the next row.
        for (; row < end; ++tally) {
            const int cell = First(static_cast<int>(row * rowCells), static_cast<int>(end * rowCells));
            if (cell < 0)
                break;
            row = cell / rowCells + 1;
        }
        return tally;
    }

private:
    // 4 KiB a comparison: far more than a cell, far less than a dump.
    int StretchCells() const { return 4096 / cellBytes_; }
    bool Alike(int first, int end) const
    {
        const size_t from = static_cast<size_t>(first) * static_cast<size_t>(cellBytes_);
        const size_t bytes = static_cast<size_t>(end - first) * static_cast<size_t>(cellBytes_);
        return std::memcmp(left_.Bytes().data() + from, right_.Bytes().data() + from, bytes) == 0;
    }
    // The 8 bytes from cell's first on are the same on both sides.
    bool ChunkAlike(int cell) const
    {
        const size_t at = static_cast<size_t>(cell) * static_cast<size_t>(cellBytes_);
        uint64_t a = 0, b = 0;
        std::memcpy(&a, left_.Bytes().data() + at, sizeof a);
        std::memcpy(&b, right_.Bytes().data() + at, sizeof b);
        return a == b;
    }
    bool Differs(int cell) const { return CellDiffers(left_, right_, organization_, cell); }
    // CellDiffers for a cell whose bytes both sides show whole, as plain bytes.
    bool PlainDiffers(int cell) const
    {
        const size_t at = static_cast<size_t>(cell) * static_cast<size_t>(cellBytes_);
        const uint8_t* a = left_.Bytes().data() + at;
        const uint8_t* b = right_.Bytes().data() + at;
        return a[0] != b[0] || (cellBytes_ == 2 && a[1] != b[1]);
    }

    const TDumpSlot& left_;
    const TDumpSlot& right_;
    TOrganization organization_;
    int count_ = 0;
    int cellBytes_ = 1;
    int plainCells_ = 0;
    int oneSidedCells_ = 0;
};
