#!/usr/bin/env bash
# Brings the translation catalogs up to date with the code: run it after adding or changing
# a text (Tr(...) or TrNoop(...) in the game and the data generator, tr(...) in Opcje), then
# translate what it reports as untranslated or fuzzy. Safe to run again and again.
#   po/trevik.pot                     every game text, extracted by xgettext
#   po/pl.po                          Polish: the texts themselves (the game's own language)
#   po/CODE.po                        every other language, merged by msgmerge
#   options/translations/opcje_CODE.ts  Opcje's texts, by lupdate (Polish is its source)
# A new language: `msginit -i po/trevik.pot -l CODE -o po/CODE.po --no-translator` and
# `cp options/translations/opcje_en.ts options/translations/opcje_CODE.ts` (then set its
# language attribute), translate both, run this script and build: datagen paints the
# pictures from the new catalog.
set -euo pipefail
cd "$(dirname "$0")/.."

LUPDATE=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}

# The sources the game's texts come from, in a fixed order so the template does not churn.
mapfile -t sources < <(find common game platform tools/datagen tools/sim -name '*.cpp' -o \
  -name '*.h' | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrNoop \
  --add-comments=TRANSLATORS: --add-location=file --package-name=Trevik \
  --msgid-bugs-address=https://trevik.invalid/issues --copyright-holder= -o po/trevik.pot.new "${sources[@]}"
# The creation date is the only line that changes on every run: keep the old one.
if [ -f po/trevik.pot ] && diff -q -I '^"POT-Creation-Date:' po/trevik.pot po/trevik.pot.new \
  >/dev/null; then
  rm po/trevik.pot.new
else
  mv po/trevik.pot.new po/trevik.pot
fi

# Polish is the texts themselves.
msgen po/trevik.pot | sed -e '1,/^$/{/^# SOME DESCRIPTIVE TITLE/s/.*/# Polish texts of Trevik: the texts themselves, made by scripts\/update-catalogs.sh./' \
  -e '/^# This file is put/d' -e '/^# FIRST AUTHOR/d' -e '/^#, fuzzy/d' \
  -e 's/^"Language: \\n"/"Language: pl\\n"/' \
  -e 's/charset=CHARSET/charset=UTF-8/' -e 's/^"PO-Revision-Date: .*/"PO-Revision-Date: 2026-12-17 05:00+0000\\n"/' \
  -e 's/^"Last-Translator: .*/"Last-Translator: Trevik developers\\n"/' \
  -e 's/^"Language-Team: .*/"Language-Team: Polish\\n"/}' > po/pl.po

for po in po/*.po; do
  [ "$po" = po/pl.po ] && continue
  msgmerge --quiet --update --backup=none --add-location=file "$po" po/trevik.pot
done
for po in po/*.po; do
  printf '%s: ' "$po"
  msgfmt --check --statistics -o /dev/null "$po" 2>&1
done

# Opcje: Qt's own files, one per language besides Polish. No line numbers in either kind of
# file (the .po files name only the source file), so branches that add texts merge quietly.
for ts in options/translations/opcje_*.ts; do
  [ -e "$ts" ] || continue
  "$LUPDATE" -silent -no-obsolete -locations none -I . -source-language pl options -ts "$ts"
done
for ts in options/translations/opcje_*.ts; do
  [ -e "$ts" ] || continue
  printf '%s: %s unfinished\n' "$ts" "$(grep -c 'type="unfinished"' "$ts" || true)"
done
