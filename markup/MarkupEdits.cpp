#include "markup/MarkupEdits.h"
