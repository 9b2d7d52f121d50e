// The name a download is saved under in the download folder. The web view's engine fails a
// download, without telling anyone, when its name is taken there; the shell picks the first free
// "name (n).ext" instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace veyra::shell {

// The page's suggested name as a plain file name: no folders, no leading dots, never empty.
std::string plain_download_name(std::string_view suggested);

// The first of "name.ext", "name (2).ext", "name (3).ext", ... that `taken` does not hold.
std::string free_download_name(std::string_view suggested,
                               const std::function<bool(const std::string&)>& taken);

}  // namespace veyra::shell
