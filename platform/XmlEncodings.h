#pragma once

namespace platform {

// Makes every encoding an alarm file may declare (GB2312, GBK, GB18030, Big5, the Windows
// code pages) known to the XML library before its first parse or save. Safe to call often.
void RegisterXmlEncodings();

}  // namespace platform
