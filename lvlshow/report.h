// The version report: a boxed table with one row per part prefix, its values
// taken from the program's own environment.
#ifndef FWKIT_LVLSHOW_REPORT_H
#define FWKIT_LVLSHOW_REPORT_H

// The line formats of the table and the piece of horizontal lines that the
// border lines print through them.
struct TABLESTYLE {
    const char* pszTop;
    const char* pszRow; // the header and each part's row
    const char* pszSeparator;
    const char* pszBottom;
    const char* pszPiece;
};

extern const TABLESTYLE kCp437Table;   // the code page 437 bytes
extern const TABLESTYLE kUnicodeTable; // the same lines in UTF-8

// The description of a part from the first characters of its upper-cased prefix.
const char* PartDescription(const char* pszPrefix);

void ShowHeader(const TABLESTYLE& style);
// Upper-cases the prefix in place, then prints a separator line and its row.
void ShowPart(const TABLESTYLE& style, char* pszPrefix);
void ShowBottom(const TABLESTYLE& style);

#endif
