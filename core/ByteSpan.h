#pragma once

// The bytes a change touched: Count bytes from First on. Empty when nothing changed.
struct TByteSpan {
    int First = 0;
    int Count = 0;
    bool Empty() const { return Count <= 0; }
    int End() const { return First + Count; }
};
