// Stands in for a module that has no sources yet.
namespace hf { void emptyModuleAnchor() {} }
