#include "books/statement/statement_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"
#include "books/statement/ofx_statement.h"
#include "books/statement/statement_account.h"
#include "formats/text_table_writer.h"

namespace tb::books {
namespace {

// A statement of 10,000 lines is well under a megabyte; a file far past
// that is not a statement.
constexpr std::streamoff kLargestStatement = 256LL << 20;

// The whole file; nothing and the reason when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path, std::string& problem) {
  // Only a plain file: a FIFO would wait for a writer for ever, a device
  // never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "is not a plain file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    problem = "cannot be read";
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0) {
    problem = "cannot be read (not a plain file?)";
    return std::nullopt;
  }
  if (size > kLargestStatement) {
    problem = "is larger than any statement (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

int FileProblem(BooksRun& run, const std::string& file, long line, const std::string& problem) {
  run.err << "tallybook: " << file << ": ";
  if (line > 0) run.err << "line " << line << ": ";
  run.err << problem << '\n';
  return 2;
}

std::string ProfilePath(const BooksRun& run, const StatementOptions& options) {
  if (options.profile) return *options.profile;
  return DataFilePath(run.settings, DefaultProfileName(options.bank));
}

int WriteGuess(BooksRun& run, const StatementOptions& options, const std::string& csv) {
  if (LooksLikeOfx(csv)) {
    run.err << "tallybook: " << options.file << ": an OFX statement needs no profile\n";
    return 2;
  }
  std::string problem;
  const std::string draft = GuessProfile(csv, problem);
  if (draft.empty()) return FileProblem(run, options.file, 0, problem);
  const std::string path = ProfilePath(run, options);
  // A profile the user has checked is never replaced by a draft.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    run.err << "tallybook: " << path << ": "
            << (errno == EEXIST ? "is there already; remove it or name another with --profile"
                                : "cannot be written")
            << '\n';
    return 2;
  }
  const bool written =
      ::write(fd, draft.data(), draft.size()) == static_cast<ssize_t>(draft.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    run.err << "tallybook: " << path << ": cannot be written\n";
    return 2;
  }
  run.out << "Wrote a draft profile to " << path << ":\n\n" << draft;
  return 0;
}

// The profile's text when there is one; nothing, with the problem, when it
// is there and cannot be read.
std::optional<std::string> ProfileIfThere(const std::string& path, std::string& problem, bool& there) {
  struct stat info {};
  there = ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
  if (!there) return std::string();
  return ReadWhole(path, problem);
}

// The bank's account number kept in its profile, written by the first
// --mark of a statement that names its account: that run is the user's word
// that the statement is the bank's. A profile named with --profile is the
// user's own and is left as it is.
void RememberAccount(BooksRun& run, const StatementOptions& options, const std::string& account) {
  const std::string name = DefaultProfileName(options.bank);
  const std::string path = DataFilePath(run.settings, name);
  bool remembered = false;
  ChangeTextTable(run.access, run.settings, name, [&](bool exists) -> std::optional<std::string> {
    std::string problem;
    const std::optional<std::string> text = exists ? ReadWhole(path, problem) : std::string();
    // Another run remembered one meanwhile: that one stands.
    if (!text || ProfileAccount(*text)) return std::nullopt;
    std::optional<std::string> changed = WithAccount(*text, account);
    remembered = changed.has_value();
    return changed;
  });
  if (remembered)
    run.out << "Remembered account " << account << " as bank " << options.bank << "'s in " << path << "\n";
}

// The statement of the bank's account from the file's statements, its
// ending balance given by --ending-balance when it has none; false, with
// the problem said, when there is none to take.
bool TakeStatement(BooksRun& run, const StatementOptions& options,
                   const std::optional<std::string>& profile_text, const std::string& profile_path,
                   std::vector<BankStatement> statements, BankStatement& taken, int& status) {
  const std::optional<std::string> remembered = profile_text ? ProfileAccount(*profile_text) : std::nullopt;
  const std::string whose = "the account key of " + profile_path;
  const AccountChoice choice = ChooseAccount(statements, options.account ? options.account : remembered,
                                             options.account ? "--account" : whose);
  if (!choice.statement) {
    status = FileProblem(run, options.file, 0, choice.problem);
    return false;
  }
  taken = std::move(statements[*choice.statement]);
  // The lines are kept while the whole book is read: no room to spare.
  taken.lines.shrink_to_fit();
  if (remembered && !taken.account.empty() && !SameAccount(taken.account, *remembered)) {
    status = FileProblem(run, options.file, 0,
                         "the statement is of account " + taken.account + ", not of account " + *remembered +
                             " (" + whose + ")");
    return false;
  }
  if (options.ending_balance) {
    if (taken.ending_balance && *taken.ending_balance != *options.ending_balance) {
      status = FileProblem(run, options.file, 0,
                           "the file's ending balance is " + CentsText(*taken.ending_balance) + ", not the " +
                               CentsText(*options.ending_balance) + " of --ending-balance");
      return false;
    }
    taken.ending_balance = options.ending_balance;
  }
  if (options.mark && !options.profile && !remembered && !taken.account.empty())
    RememberAccount(run, options, taken.account);
  return true;
}

}  // namespace

std::optional<StatementInput> ReadStatementInput(BooksRun& run, const StatementOptions& options,
                                                 int& status) {
  std::string problem;
  const std::optional<std::string> bytes = ReadWhole(options.file, problem);
  if (!bytes) {
    status = FileProblem(run, options.file, 0, problem);
    return std::nullopt;
  }
  if (options.guess) {
    status = WriteGuess(run, options, *bytes);
    return std::nullopt;
  }
  StatementRead read;
  bool profile_unchecked = false;
  const std::string profile_path = ProfilePath(run, options);
  std::optional<std::string> profile_text;
  if (LooksLikeOfx(*bytes)) {
    // An OFX file needs no profile; the bank's, when there, keeps its
    // account number.
    bool there = false;
    profile_text = ProfileIfThere(profile_path, problem, there);
    if (!profile_text) {
      status = FileProblem(run, profile_path, 0, problem);
      return std::nullopt;
    }
    if (!there) profile_text.reset();
    OfxRead all = ReadOfxStatements(options.file, *bytes);
    if (!all.Ok()) {
      status = FileProblem(run, options.file, all.problem_line, all.problem);
      return std::nullopt;
    }
    StatementInput input;
    if (!TakeStatement(run, options, profile_text, profile_path, std::move(all.statements), input.statement,
                       status))
      return std::nullopt;
    return input;
  } else {
    profile_text = ReadWhole(profile_path, problem);
    if (!profile_text) {
      status = FileProblem(
          run, profile_path, 0,
          problem + "; a CSV statement is read through its bank's profile (draft one with --guess)");
      return std::nullopt;
    }
    const ProfileRead profile = ParseProfile(*profile_text);
    if (!profile.Ok()) {
      status = FileProblem(run, profile_path, profile.problem_line, profile.problem);
      return std::nullopt;
    }
    for (const UncheckedLine& unchecked : profile.unchecked) {
      run.err << "tallybook: " << profile_path << ": line " << unchecked.line << ": '" << unchecked.key
              << "' is not checked yet: look at it, then take the '?' before it away\n";
    }
    profile_unchecked = !profile.unchecked.empty();
    if (profile_unchecked && options.mark) {
      run.err << "tallybook: nothing is marked while the profile has lines not checked\n";
      status = 2;
      return std::nullopt;
    }
    read = ReadCsvStatement(*bytes, profile.profile);
  }
  if (!read.Ok()) {
    status = FileProblem(run, options.file, read.problem_line, read.problem);
    return std::nullopt;
  }
  StatementInput input;
  input.profile_unchecked = profile_unchecked;
  std::vector<BankStatement> statements;
  statements.push_back(std::move(read.statement));
  if (!TakeStatement(run, options, profile_text, profile_path, std::move(statements), input.statement,
                     status))
    return std::nullopt;
  return input;
}

}  // namespace tb::books
