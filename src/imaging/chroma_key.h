#pragma once

#include <cstdint>
#include <string>

#include "imaging/image_bytes.h"

// The chroma key: a black-and-white mask of the backdrop, and the blend of a background and a
// subject layer through such a mask. Pure functions of their inputs.

// The mask of `subject` over a grid of `columns` x `rows` pixels (the canvas size, not the header's):
// a copy of the subject in which every grid pixel is 0,0,0 when each of its red, green and blue lies
// strictly within `tolerance` of the key colour's, else 255,255,255. Header, row fill bytes and
// anything past the grid stay as in the subject. Empty when the subject is too short for the grid
// or the grid is negative.
ImageBytes buildKeyMask(const ImageBytes& subject, int columns, int rows, std::uint32_t keyColour,
                        int tolerance);

// The composite: background header, then for every following byte (row fill included) the
// background byte moved toward the foreground byte three times in succession by
// v = (v * (255 - m) + fg * m) / 255 with the mask byte m, so mask 0 keeps the background and 255
// gives the foreground. Empty unless all three inputs have the same length of at least a header.
ImageBytes blendThroughMask(const ImageBytes& background, const ImageBytes& foreground,
                            const ImageBytes& mask);

// Text of one part of a colour integer: 1 red, 2 green, 3 blue (decimal), 4 "0x" and 5 "#"
// followed by the colour in upper-case hexadecimal without leading zeros; "-1" for any other
// selector.
std::string splitColour(std::uint32_t colour, int selector);
