// The paper date: the working day of the paper, which runs from 04:00 to 04:00.
#ifndef FOLIOSET_PLUGIN_DB_PAPER_DATE_H_
#define FOLIOSET_PLUGIN_DB_PAPER_DATE_H_

namespace folio {

// Loads the current paper date from the database server's clock.
void LoadPaperDate();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_PAPER_DATE_H_
