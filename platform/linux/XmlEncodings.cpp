#include "platform/XmlEncodings.h"

namespace platform {

// libxml2 converts through the C library's iconv, which knows them all.
void RegisterXmlEncodings() {}

}  // namespace platform
