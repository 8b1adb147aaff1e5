// SPDX-License-Identifier: MIT
// The DOS build's own C library: <stddef.h>.
#ifndef FWKIT_DOS_STDDEF_H
#define FWKIT_DOS_STDDEF_H

typedef __SIZE_TYPE__ size_t;
typedef __PTRDIFF_TYPE__ ptrdiff_t;

#ifndef __cplusplus
#define NULL ((void*)0)
#else
#define NULL nullptr
#endif

#define offsetof(type, member) __builtin_offsetof(type, member)

#endif
