#pragma once
// The files that today's IDEs list in the XML beside a project: a Lazarus
// program's .lpi, a Lazarus package's .lpk, a Delphi project's .dproj. Names
// come back as the XML writes them (relative to its folder, "/" or "\"), in
// its order. A file that cannot be read, or whose XML is damaged, raises a
// PlatformError naming it.
#include <string>
#include <vector>

// Every file of the .lpi's project (IsPartOfProject "True"), the program file too.
std::vector<std::string> LazarusProjectFiles(const std::string& lpiName);
// The .lpk's unit files: typed "Unit", or untyped with a Pascal unit's extension.
std::vector<std::string> LazarusPackageUnits(const std::string& lpkName);
// The Pascal units the .dproj references (DCCReference), packages and resources left out.
std::vector<std::string> DelphiProjectUnits(const std::string& dprojName);

// A Pascal unit's extension: .pas, .pp or .p, any letter case.
bool HasPascalUnitExtension(const std::string& name);
