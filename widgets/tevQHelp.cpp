#include "tevQHelp.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cstring>

#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevQHelp::tevQHelp(const char *file) {
  if (!file) {
    loaded_ = true;
    return;
  }
  if (load(file)) tevq_err("%s: load() fails", TEV_LOC);
}

int tevQHelp::load(const char *file) {
  items_.clear();
  loaded_ = false;
  QFile f(tevq_l1(file));
  if (!f.open(QIODevice::ReadOnly)) {
    tevq_err("%s: %s; %s", TEV_LOC, file ? file : "", "cannot open file");
    tevq_err("%s: tev_xml2_parse() fails", TEV_LOC);
    return 1;
  }
  QXmlStreamReader xml(&f);
  tevq_help_doc doc;
  std::vector<tevq_help_item> &items = doc.items;
  bool inList = false;
  int depth = 0;
  tevq_help_item *cur = nullptr;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      QStringView n = xml.name();
      if (depth == 1) {
        if (n != u"TEV_XML2_MAIN") {
          xml.raiseError(QStringLiteral("root element is not TEV_XML2_MAIN"));
          break;
        }
        for (const QXmlStreamAttribute &a : xml.attributes())
          doc.header.emplace_back(tevq_std(a.name().toString()), tevq_std(a.value().toString()));
      } else if (depth == 2 && n == u"ITEM_LIST") {
        inList = true;
      } else if (depth == 3 && inList && n == u"ITEM") {
        items.emplace_back();
        cur = &items.back();
      } else if (depth == 4 && cur) {
        bool isId = n == u"ID", isText = n == u"TEXT", isHref = n == u"HREF";
        QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;  // readElementText consumed the end element
        std::string v = tevq_std(value);
        if (isId) cur->id = v;
        if (isText) cur->text = v, cur->hasText = true;
        if (isHref) cur->href = v, cur->hasHref = true;
      }
    } else if (xml.isEndElement()) {
      if (depth == 3) cur = nullptr;
      if (depth == 2) inList = false;
      --depth;
    }
  }
  if (!xml.hasError()) {
    for (const tevq_help_item &it : items) {
      if (it.id.empty()) {
        xml.raiseError(QStringLiteral("ITEM without ID"));
        break;
      }
    }
  }
  if (xml.hasError()) {
    tevq_err("%s: %s#%lld; %s", TEV_LOC, file, static_cast<long long>(xml.lineNumber()),
             tevq_std(xml.errorString()).c_str());
    tevq_err("%s: tev_xml2_parse() fails", TEV_LOC);
    return 1;
  }
  items_ = std::move(items);
  loaded_ = true;
  return 0;
}

const char *tevQHelp::lookup(const char *id) const {
  if (!id) return nullptr;
  // Each step follows one reference; more steps than items means a cycle.
  std::string key = id;
  for (size_t step = 0; step <= items_.size(); ++step) {
    const tevq_help_item *found = nullptr;
    for (const tevq_help_item &it : items_) {
      if (it.id == key) {
        found = &it;
        break;
      }
    }
    if (!found) return nullptr;
    if (!found->hasHref) return found->hasText ? found->text.c_str() : nullptr;
    key = found->href;
  }
  return nullptr;
}
