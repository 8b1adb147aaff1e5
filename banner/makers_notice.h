// SPDX-License-Identifier: MIT
// The maker's notice that every program's version text shows; the
// what-strings of filever, flashinv, lvlshow and ucload are made of it too.
#ifndef FWKIT_BANNER_MAKERS_NOTICE_H
#define FWKIT_BANNER_MAKERS_NOTICE_H

#define FWKIT_MAKERS_NOTICE "Copyright (C) 1998 The fwkit authors. All rights reserved."
inline constexpr char kMakersNotice[] = FWKIT_MAKERS_NOTICE;

#endif
