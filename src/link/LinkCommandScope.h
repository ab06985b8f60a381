#pragma once

namespace zevode {

struct ProgrammerLink;

// Marks the run of one chip command on the link: on entry the link counts as
// healthy again, and while the scope lives a time-out is told to the user only
// once. Scopes nest: only the outermost one resets and ends the command, so
// the command frame and an operation that also guards itself share one
// command (program and its verify are one command; a dead link in the first
// is not forgotten by the second).
class LinkCommandScope {
 public:
  explicit LinkCommandScope(ProgrammerLink& link);
  ~LinkCommandScope();
  LinkCommandScope(const LinkCommandScope&) = delete;
  LinkCommandScope& operator=(const LinkCommandScope&) = delete;

 private:
  ProgrammerLink& link_;
  bool outermost_ = false;
};

}  // namespace zevode
