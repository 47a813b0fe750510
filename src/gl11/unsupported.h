// How the layer says that it met something outside its subset: once per distinct
// call or value, on standard error, so a test or a watcher sees it.
#pragma once

namespace gl11 {

void ReportUnsupported(const char* call, unsigned value);

}  // namespace gl11
