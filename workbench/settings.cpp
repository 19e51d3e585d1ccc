/*
 * Works on a copy, so the caller's configured values stay untouched; only four assembler fields
 * are overwritten.
 */
#include "workbench/settings.h"

namespace tarn {

WorkbenchSettings StartSettings(const WorkbenchSettings& configured) {
  WorkbenchSettings settings = configured;
  settings.assembler.object = true;
  settings.assembler.objectKind = 's';
  settings.assembler.listing = true;
  settings.assembler.map = true;
  return settings;
}

}  // namespace tarn
