#pragma once

#include <string>

// The pools a board's copies come from, one pair a piece count: the pieces on the board and their
// entries in the tray. Their names are also the resource paths of the templates.
class PiecePools {
public:
    static std::string Pieces(int sizeIndex);
    static std::string Entries(int sizeIndex);
    // Empties the pools of every other piece count. A board hands its copies back to be used by
    // the next board of its size; kept for all six sizes they would be a thousand pieces and as
    // many entries nobody plays with.
    static void KeepOnly(int sizeIndex);
};
