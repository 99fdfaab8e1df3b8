#pragma once

#include <optional>
#include <string_view>

#include "game/levels/PhysicInfos.h"

// Finding tuning rows, for the bottle controllers, the level manager and the material manager.
namespace capshot {

// The row at `index` (a negative index counts as 0). Past the end of the table, or without a table,
// logs "GetPhysicInfo bug:" + index under "[Physicinfo]" and returns a fresh row of construction
// values (gravity scale 3, the rest 0) that is not part of the table.
PhysicRow GetPhysicInfo(const DataPhysicPtr& table, int index);

// The last row whose name contains `name` (case-sensitive): "coke" gives "cokeright", "spray" gives
// "sprayleft". No match gives a fresh row of construction values, silently.
PhysicRow GetPhysicValue(const DataPhysicPtr& table, std::string_view name);

// The row position a bottle takes from the name of the object carrying its body, compared in lower
// case: "wine" 0, "soda" 1, "milk" 2, "cokeleft" 3, "cokeright" 4, "energyleft" 5, "energyright" 6,
// "sprayleft" or "sprayright" 7 (both sprays share the one row), tested in that order. -1 when the name
// holds none of them: the bottle keeps its authored body values and gets no row.
int PhysicIndexForBodyName(std::string_view objectName);

// What a shared physics material is set to.
struct MaterialValues {
  float bounciness = 0;
  float friction = 0;
  friend bool operator==(const MaterialValues&, const MaterialValues&) = default;
};

// The values the physics material manager pushes into a shared material when it starts: from every row
// whose name contains the material's name (case-sensitive), the last one winning; nullopt when no row
// matches and the material keeps its authored values. Bottle-body materials ("bounces") take the
// bottle values, lid materials ("frictions") the cap values. A material named "coke" ends with the
// values of "cokeright".
std::optional<MaterialValues> BottleMaterialValues(const DataPhysic& table, std::string_view materialName);
std::optional<MaterialValues> CapMaterialValues(const DataPhysic& table, std::string_view materialName);

// The material a bottle's builder gives each bottle of a kind, and the one a lid gets when launched.
MaterialValues BottleMaterial(const PhysicInfos& row);
MaterialValues CapMaterial(const PhysicInfos& row);

}  // namespace capshot
