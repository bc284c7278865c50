#pragma once
// Big-endian fields of a TrueType font table, as the font file holds them;
// 16 bits that do not lie wholly inside the table read as 0.
#include <QByteArray>

inline quint16 FontU16(const QByteArray& table, qsizetype at) {
    if (at < 0 || at + 2 > table.size())
        return 0;
    return static_cast<quint16>(static_cast<uchar>(table[at]) << 8 |
                                static_cast<uchar>(table[at + 1]));
}

inline quint32 FontU32(const QByteArray& table, qsizetype at) {
    return quint32{FontU16(table, at)} << 16 | FontU16(table, at + 2);
}
