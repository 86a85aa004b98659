/*
 * Uses the given value, else the environment variable, else the default, and trims trailing
 * slashes, keeping a lone "/".
 */
#include "net/DataServer.h"

#include <cstdlib>

namespace stellix {

std::string ResolveDataServer(std::string_view commandLineValue) {
  std::string server(commandLineValue);
  if (server.empty()) {
    if (const char* fromEnvironment = std::getenv(kDataServerVariable)) server = fromEnvironment;
  }
  if (server.empty()) server = kDefaultDataServer;
  while (server.size() > 1 && server.back() == '/') server.pop_back();
  return server;
}

}  // namespace stellix
