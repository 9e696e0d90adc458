/*
 * Stores each display row's colouring state by splitting it between the row's record and its
 * carry. The row attribute and the marks go to the record, through RowState and TokenState. The
 * bracket index, the attribute of the row above, the token kind, the parse flag and the full-width
 * fields go to the carry. Getters unpack with Bits and setters repack with WithBits, so every
 * setter is a read-modify-write of one packed word. A carry of all zeros, which is also what a
 * block without carries reads as, decodes to bracket index -2, so clearing carries is how rows
 * become not computed.
 */
#include "RowAttrStrings.h"

#include <algorithm>

namespace quillon {

TRowAttributeData NotComputedRowState() {
    TRowAttributeData data;
    // The other fields keep their defaults, RowAttribute included, so only the bracket index marks
    // the row as not computed.
    data.BracketIndex = biNotComputed;
    return data;
}

bool SameRowState(const TRowAttributeData& a, const TRowAttributeData& b) {
    // RowAttribute is left out because PutRowState does not store it; the DataStr strings are
    // compared by content, not by interned index.
    return a.PrevRowAttribute == b.PrevRowAttribute && a.BracketIndex == b.BracketIndex &&
           a.FieldIndex == b.FieldIndex && a.Remain == b.Remain && a.ParseValue == b.ParseValue &&
           a.ContinuedToken == b.ContinuedToken && a.ParseFlag == b.ParseFlag && a.DataStr == b.DataStr;
}

void TRowStateStore::MarkNotComputed(int From) {
    const TRowAttributeData notComputed = NotComputedRowState();
    // One PutRowState per row from From to the end; a negative From starts at row 0.
    for (int row = std::max(From, 0); row < RowCount(); ++row) PutRowState(row, notComputed);
}

int TRowStateStore::FirstNotComputed(int From) const {
    int row = std::max(From, 0);
    while (row < RowCount() && GetRowAttributeData(row).BracketIndex != biNotComputed) ++row;
    return row;
}

void TRowAttributeStringList::MarkNotComputed(int From) {
    // Keeps the row attribute, the marks and the column; everything the row scan carries becomes
    // zero, which reads as bracket index -2. A block keeps its carries for the states to come.
    ForEachCarries(From, [](std::vector<TRowCarry>& carries, std::size_t first, std::size_t) {
        for (std::size_t i = first; i < carries.size(); ++i) carries[i] = TRowCarry{.Col = carries[i].Col};
        return true;
    });
}

void TRowAttributeStringList::MarkNotComputed(int From, int To) {
    int row = std::max(From, 0);
    ForEachCarries(row, [&](std::vector<TRowCarry>& carries, std::size_t first, std::size_t rows) {
        if (carries.empty()) { // every row of the block is not computed
            // A block without carries is skipped whole: row jumps past its remaining rows, and the
            // walk goes on only while row is still before To.
            row += static_cast<int>(rows - first);
            return row < To;
        }
        for (std::size_t i = first; i < rows; ++i, ++row) {
            // To may fall inside a block; rows from To on keep their carries.
            if (row >= To) return false;
            carries[i] = TRowCarry{.Col = carries[i].Col};
        }
        return true;
    });
}

int TRowAttributeStringList::FirstNotComputed(int From) const {
    int row = std::max(From, 0);
    // The const_cast is there only because ForEachCarries is non-const; this lambda never writes
    // to the carries.
    const_cast<TRowAttributeStringList*>(this)->ForEachCarries(
        row, [&](const std::vector<TRowCarry>& carries, std::size_t first, std::size_t rows) {
            if (carries.empty()) return false; // every row of the block is not computed
            for (std::size_t i = first; i < rows; ++i, ++row)
                if (Bits(carries[i].State, 4, 4) == 0) return false;
            return true;
        });
    return row;
}

void TRowAttributeStringList::SetCarried(int Index, std::int32_t TRowCarry::*Field, int Value) {
    // Copy, change one field, store whole, so the other fields of the carry stay as they were.
    TRowCarry carry = Carry(Index);
    carry.*Field = Value;
    SetCarry(Index, carry);
}

void TRowAttributeStringList::SetFieldIndex(int Index, int Value) { SetCarried(Index, &TRowCarry::FieldIndex, Value); }

void TRowAttributeStringList::SetRemain(int Index, int Value) { SetCarried(Index, &TRowCarry::Remain, Value); }

void TRowAttributeStringList::SetParseValue(int Index, int Value) { SetCarried(Index, &TRowCarry::ParseValue, Value); }

std::uint32_t TRowAttributeStringList::WithBits(std::uint32_t word, int shift, int width, int value) {
    std::uint32_t mask = ((1u << width) - 1) << shift;
    // The value is shifted and then masked, so bits beyond width are dropped: shift 4, width 4 and
    // value 1 give the mask 0xF0 and the bits 0x10.
    return (word & ~mask) | ((static_cast<std::uint32_t>(value) << shift) & mask);
}

void TRowAttributeStringList::SetRowAttribute(int Index, int Value) {
    SetRowState(Index, WithBits(RowState(Index), 0, 2, Value));
}

void TRowAttributeStringList::SetPrevRowAttribute(int Index, int Value) {
    SetRowState(Index, WithBits(RowState(Index), 2, 2, Value));
}

void TRowAttributeStringList::SetBracketIndex(int Index, int Value) {
    // Stores Value + 2: -2 becomes 0, -1 becomes 1 and 13 becomes 15; a larger value does not fit
    // the four bits.
    SetRowState(Index, WithBits(RowState(Index), 4, 4, Value + 2));
}

void TRowAttributeStringList::SetContinuedToken(int Index, int Value) {
    SetTokenState(Index, WithBits(TokenState(Index), 0, 8, Value));
}

void TRowAttributeStringList::SetParseFlag(int Index, int Value) {
    SetTokenState(Index, WithBits(TokenState(Index), 8, 8, Value));
}

void TRowAttributeStringList::SetRowMarks(int Index, std::uint16_t Value) {
    SetTokenState(Index, WithBits(TokenState(Index), 16, 16, Value));
}

TRowAttributeData TRowAttributeStringList::GetRowAttributeData(int Index) const {
    const TRowCarry& carry = Carry(Index);
    TRowAttributeData data;
    data.RowAttribute = RowAttribute(Index);
    data.PrevRowAttribute = Bits(carry.State, 2, 2);
    // A block without carries returns the zero carry, so a row that was never written yields -2
    // here.
    data.BracketIndex = Bits(carry.State, 4, 4) - 2;
    data.FieldIndex = carry.FieldIndex;
    data.Remain = carry.Remain;
    data.ParseValue = carry.ParseValue;
    data.ContinuedToken = Bits(carry.Token, 0, 8);
    data.ParseFlag = Bits(carry.Token, 8, 8);
    data.DataStr = DataStr(Index);
    return data;
}

void TRowAttributeStringList::PutRowState(int Index, const TRowAttributeData& Data) {
    // One write of the row's carry, its column kept.
    TRowCarry carry;
    // The carry is built from zero, and RowAttribute never enters State because it stays in the
    // record. An all-zero carry with Col 0 and an empty DataStr leaves a carry-less block without
    // carries.
    carry.State =
        static_cast<std::uint8_t>(WithBits(WithBits(0, 2, 2, Data.PrevRowAttribute), 4, 4, Data.BracketIndex + 2));
    carry.Token = static_cast<std::uint16_t>(WithBits(WithBits(0, 0, 8, Data.ContinuedToken), 8, 8, Data.ParseFlag));
    carry.Col = Col(Index);
    carry.FieldIndex = Data.FieldIndex;
    carry.Remain = Data.Remain;
    carry.ParseValue = Data.ParseValue;
    // Strings are stored as indices into the list's intern table, and an empty string maps to 0.
    carry.DataStr = Intern(Data.DataStr);
    SetCarry(Index, carry);
}

} // namespace quillon
