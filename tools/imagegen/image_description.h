// SPDX-License-Identifier: MIT
// Binary images (flash devices, ROM areas, firmware files) built from a
// readable text that says what each byte range holds. One directive a line;
// "#" outside quotes starts a comment:
//
//   image 40000 end FFFFFFFF fill FF   size and last address (hexadecimal),
//                                      the byte of every unlisted place
//   at FFFC8000 "#Vortela BIOS#" 00    bytes at an absolute address
//   record FFFFC000                    a base for the lines that follow
//   +13 "1.00.04 "                     bytes at base + a decimal offset
//   value BBVN "1.00.04 "              a part's value at base + its offset in
//                                      the part table (flashinv/part_table.h),
//                                      at most its length
//
// Items are quoted strings (escapes \\ \" \0 \n \r \t \xHH) and bytes as two
// hexadecimal digits. Later lines overwrite earlier ones.
#ifndef FWKIT_TOOLS_IMAGEGEN_IMAGE_DESCRIPTION_H
#define FWKIT_TOOLS_IMAGEGEN_IMAGE_DESCRIPTION_H

#include <string>

// Fills *image from the description; false with *error naming the line.
bool build_image(const std::string& description, std::string* image, std::string* error);

#endif
