// The records of an existing result that a run would not write again.
//
// After a run with the delete option the result is the only copy of every
// record whose .seq file went. Before a run replaces a result, the result's
// header lines are read, streamed through a block of fixed size, and each
// is looked up among the names this run listed: a header whose name is not
// among them is a record that the new result would lose, and the run is
// refused (ELostRecords) before anything is created or changed. No option
// overrides it; the user chooses another result name or moves the file.
//
// A header is a line that begins with ">" and whose rest could be a listed
// name: it matches the listing's pattern ("*.seq") and is no longer than
// any name. A sequence's own line such as ">A01 forward" is not taken for
// one; one that looks exactly like a header is, which errs on the safe side.
// CR, LF and CR LF all end a line.
//
//   r.fasta = ">a.seq\r\nACGT\r\n>b.seq\r\nGG\r\n", names {"a.seq"}
//     CountLostRecords(dir, "r.fasta", names)           => 1
//   names {"a.seq", "b.seq", "c.seq"}                    => 0
//   no r.fasta, or a link, a device or a folder there    => 0
//   RefuseLostRecords(dir, "r.fasta", {"a.seq"})         raises ELostRecords:
//     "r.fasta holds 1 record whose .seq file is gone. Choose another result
//      name, or move r.fasta away."
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fasta/FileList.h"
#include "platform/Directory.h"

namespace tw {

// The number of records of the regular file `resultName` of `folder` whose
// names are not in `names`; 0 when there is no regular file of that name.
// A result that cannot be read raises EFOpenError (its full path from
// `path`): what it holds cannot be known, so it is not replaced.
std::size_t CountLostRecords(const Directory &folder, const std::string &resultName,
                             const StringList &names, const std::string &path);

// The same count over a result's bytes given in pieces, as they are read.
//   CountLostRecordsIn({">a.s", "eq\r\n>b.seq"}, {"b.seq"})  => 1
std::size_t CountLostRecordsIn(const std::vector<std::string_view> &pieces, const StringList &names);

// Raises ELostRecords when CountLostRecords finds any.
void RefuseLostRecords(const Directory &folder, const std::string &resultName,
                       const StringList &names, const std::string &path);

}  // namespace tw
