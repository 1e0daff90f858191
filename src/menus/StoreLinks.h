#pragma once
// The store pages the main menu opens: this game's page and the developer's page, built only from
// fixed parts and the store host setting, always over the secure scheme.
#include <string>
#include <string_view>

namespace menus {

// "https://<store host setting><path>?<query>"; empty when there is no store host (a build made
// without one, and no --store-host).
std::string storeAddress(std::string_view path, std::string_view query);

inline constexpr std::string_view kAppPagePath = "/store/apps/details";
inline constexpr std::string_view kAppPageQuery = "id=com.Wexlorin.Tumblebrook";
inline constexpr std::string_view kDeveloperPagePath = "/store/apps/developer";
inline constexpr std::string_view kDeveloperPageQuery = "id=Pomberly";

}  // namespace menus
