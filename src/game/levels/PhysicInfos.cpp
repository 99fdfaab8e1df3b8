/*
 * Holds the built-in tuning table as JSON text and converts between such text and DataPhysic
 * records. The order of the rows is part of the data: PhysicIndexForBodyName returns fixed
 * positions, so "wine" must stay at 0 and "sprayleft" at 7, and a new row belongs at the end
 * unless those numbers change with it. The rows leave out gravityScale, which therefore keeps the
 * 3 its member starts with.
 */
#include "game/levels/PhysicInfos.h"

namespace capshot {

// Tuned by hand; the strings are how the table has always been written (".25" included).
const std::string_view kDefaultPhysicText = R"({"data":[
{"name":"wine","massBody":"7","massCap":"1.2","dragBody":"0","dragCap":"0","forceBody":"7500","forceCap":"4400","upVelocity":"0","rightVelocity":"0","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"soda","massBody":"4","massCap":"1.2","dragBody":"0","dragCap":"0","forceBody":"3800","forceCap":"2000","upVelocity":"0","rightVelocity":"0","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"milk","massBody":"5","massCap":"1.2","dragBody":"0","dragCap":"0","forceBody":"4000","forceCap":"1600","upVelocity":"0","rightVelocity":"0","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"cokeleft","massBody":"6","massCap":"1","dragBody":"0","dragCap":"0","forceBody":"1500","forceCap":"0","upVelocity":"0","rightVelocity":"30","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"cokeright","massBody":"6","massCap":"1","dragBody":"0","dragCap":"0","forceBody":"1500","forceCap":"0","upVelocity":"0","rightVelocity":"-30","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"energyleft","massBody":"6","massCap":"1","dragBody":"0","dragCap":"0","forceBody":"1500","forceCap":"0","upVelocity":"20","rightVelocity":"20","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"energyright","massBody":"6","massCap":"1","dragBody":"0","dragCap":"0","forceBody":"1500","forceCap":"0","upVelocity":"20","rightVelocity":"-20","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"},
{"name":"sprayleft","massBody":"6","massCap":"1","dragBody":"0","dragCap":"0","forceBody":"1500","forceCap":"0","upVelocity":"20","rightVelocity":"20","angularVelocity":"0","bottleBounciness":"0.1","bottleFriction":"1","capBounciness":".25","capFriction":".05"}
]})";

// A value means that the text parsed, not that the table has rows; PhysicTable::DataPhysic tests
// for an empty table itself. The name passed along is that of the record type.
std::optional<DataPhysic> ReadDataPhysic(std::string_view text) {
  return engine::json::Parse<DataPhysic>(text, "DataPhysic");
}

// Keys come from the same Fields lists the reader uses, so renaming a key there changes both
// directions and leaves older text with a key that no longer matches.
std::string WriteDataPhysic(const DataPhysic& table) { return engine::json::Write(table, "DataPhysic"); }

}  // namespace capshot
