// Making page objects by class name.

#include "albumview/DrawBmp.h"
#include "albumview/DrawCover.h"
#include "albumview/DrawJpeg.h"
#include "albumview/DrawObj.h"
#include "albumview/DrawTiff.h"

#include <cstring>

// Compares the name case-sensitively with each listed class's name and makes an object of the
// first match; a null or unmatched name gives nullptr.
CDrawObj* CreatePageObject(const char* className) {
    // Static, so the table is built once, on the first call.
    static const CRuntimeClass* const classes[] = {&CDrawObj::classCDrawObj, &CDrawJpeg::classCDrawJpeg,
                                                   &CDrawCover::classCDrawCover, &CDrawBmp::classCDrawBmp,
                                                   &CDrawTiff::classCDrawTiff};
    if (!className) return nullptr;
    for (const CRuntimeClass* runtimeClass : classes) {
        if (std::strcmp(runtimeClass->m_lpszClassName, className) == 0) return runtimeClass->CreateObject();
    }
    return nullptr;
}
