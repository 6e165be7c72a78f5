#include "protk/ProUI.h"

#include "ui/UiCall.h"

using namespace protk::ui;
using protk::hostCallOn;
using protk::require;

extern "C" {

ProError ProStringarrayFree(char** array, int count)
{
    return hostCallOn(
        "ProStringarrayFree", nullptr,
        [&] { require(ui().allocations().freeNames(array, count), PRO_TK_BAD_INPUTS); }, array, count);
}

ProError ProWstringFree(wchar_t* text)
{
    // The text is freed, not read: the log shows the pointer only.
    return hostCallOn(
        "ProWstringFree", nullptr, [&] { require(ui().allocations().freeText(text), PRO_TK_BAD_INPUTS); },
        static_cast<const void*>(text));
}

}  // extern "C"
