// Replacing a file by another one of the same directory, for writers that
// build a new file beside the old one and swap it in only when it is
// complete.
//
// The host binding uses stat and rename; the dos binding uses INT 21h
// functions 43h/44h (attributes, device check), 41h (delete) and 56h (rename).
#ifndef FWKIT_PLATFORM_FILE_REPLACE_H
#define FWKIT_PLATFORM_FILE_REPLACE_H

// true when name can be replaced by renaming another file onto it: it names
// no file yet, or a plain file. false for a device (host: /dev/full, a FIFO;
// DOS: NUL, PRN, CON), a directory, a symbolic link (host), or a name that
// cannot be examined.
bool file_is_replaceable(const char* name);

// Makes the file from take the place of the file to (which need not exist).
// false when that failed; then to is unchanged and from still exists.
bool file_replace(const char* from, const char* to);

// Removes the file name; a failure is ignored.
void file_remove(const char* name);

#endif
