#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class GameObject;
class Scene;

// An object template: a factory that builds a fresh object tree under a parent. Builders set the
// authored references of the components they create; there is no copying of live objects.
using TemplateFactory = std::function<GameObject*(Scene& scene, GameObject* parent)>;

struct Template {
  std::string name;
  TemplateFactory build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class TemplateRegistry {
 public:
  void Register(const std::string& name, TemplateFactory factory) {
    templates_[name] = {name, std::move(factory)};
  }
  // An empty template when the name is unknown.
  Template Get(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? Template{name, nullptr} : it->second;
  }
  bool Has(const std::string& name) const { return templates_.count(name) != 0; }

 private:
  std::map<std::string, Template> templates_;
};

}  // namespace engine
