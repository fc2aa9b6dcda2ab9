#pragma once

#include <QString>

namespace zelvora::test {

// The calling thread meets the files as an ordinary user does while this lives: the system then
// refuses what a file's or a folder's mode refuses. Run as root (whom no mode stops), the thread's
// file-system identity becomes the user "nobody" (Linux: setfsuid, for this thread only) and comes
// back when this goes; run as another user, the modes already apply and nothing changes. Work the
// test runs on other threads is not concerned. available() is false where neither holds (the test
// is then skipped).
class OrdinaryUser {
  public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    bool available() const { return available_; }

    // Lets every user reach a folder and read and write what it holds (a test's folder is its
    // owner's only), so that only the modes a test then sets refuse anything.
    static void openToAll(const QString& folder);

  private:
    bool available_ = false;
    bool switched_ = false;
};

}  // namespace zelvora::test
