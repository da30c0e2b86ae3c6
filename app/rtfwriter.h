#pragma once
// The RTF codec lives in app/formats/rtf/; this name stays for its callers.
#include "app/formats/rtf/rtfwriter.h"
