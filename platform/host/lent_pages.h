// SPDX-License-Identifier: MIT
// Pages lent to imgbuild's image buffer by files, in place of fresh memory:
// an input file's, and a small file of a fill's pattern.
//
// A large INPUT maps the file's pages over the window instead of reading
// them into fresh memory, and a large fill maps the one file of its pattern
// over every page it covers: private mappings, so that the buffer's stores
// go to copies of the pages and never to the files. Fresh memory is what a
// big window costs most on a machine that has handed its idle memory back
// to a host; a script that patches a few bytes of a large image, or fills
// most of a window with the erased state, then needs almost none.
//
// The bytes must stay what the file held when INPUT ran, so a file is lent
// only under a read lease: a program that opens it for writing or truncates
// it waits while the buffer copies every lent page (on the lease's signal),
// and then goes on. A file that cannot be leased (open for writing, another
// user's, a file system without leases) is read as before.
#ifndef FWKIT_PLATFORM_HOST_LENT_PAGES_H
#define FWKIT_PLATFORM_HOST_LENT_PAGES_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

// Maps size bytes of the open file fd from file_offset over at; at,
// file_offset and size are multiples of the page size. true when the pages
// are lent. false when they are not: the caller reads into the range, which
// is then fresh zero memory (or, where the system refused even that, as it
// was, or no memory at all, and the read into it fails).
bool lent_input_map(int fd, off_t file_offset, uint8_t* at, size_t size);

// Before every byte of [at, at + size) is overwritten: lent pages among the
// range's whole pages become fresh memory, so that the stores do not first
// copy the bytes they replace. false when part of the range could not be
// made memory again (the system has none left).
bool lent_input_forget(uint8_t* at, size_t size);

// Maps a file of the 16-byte unit, repeated, over every page of
// [at, at + size) (at and size multiples of the page size): mapped when the
// range now reads as the unit repeated from at on; declined when the caller
// is to store the pattern itself; memory_lost when part of the range could
// not be made memory again (the system has none left).
enum class PatternLending { mapped, declined, memory_lost };
PatternLending lent_pattern_map(uint8_t* at, size_t size, const uint8_t unit[16]);

// true once a lease was broken and a lent page could not be copied (the
// system had no memory left): the buffer may then no longer hold the bytes
// that INPUT read, and must not be written out.
bool lent_input_lost();

#endif
