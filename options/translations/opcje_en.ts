<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>ExtrasPage</name>
    <message>
        <location filename="../extras_page.cpp" line="+49"/>
        <source> Ekran </source>
        <translation> Screen </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zmiana trybu przełącza monitor na rozdzielczość z karty „Grafika”. Pełny ekran zostawia rozdzielczość pulpitu i skaluje obraz, zachowując jego proporcje. Okno: gra w zwykłym oknie.</source>
        <translation>A mode change switches the monitor to the resolution of the “Graphics” page. Full screen keeps the desktop&apos;s resolution and scales the picture, keeping its proportions. Window: the game in a normal window.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Zmiana trybu wyświetlania</source>
        <translation>Display mode change</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pełny ekran, obraz skalowany</source>
        <translation>Full screen, picture scaled</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Okno</source>
        <translation>Window</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> Martwa strefa joysticka </source>
        <translation> Joystick dead zone </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wychylenie drążka wokół środka (i pedałów w spoczynku), które gra uznaje za brak ruchu.</source>
        <translation>Stick travel around the centre (and pedal travel at rest) that the game takes as no movement.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source> Autobus w grze z menu </source>
        <translation> Bus of a game from the menu </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Autobus, którym jedzie gra rozpoczęta z menu tytułowego.</source>
        <translation>The bus a game started from the title menu drives.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Volvo 7000</source>
        <translation>Volvo 7000</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Urbino 12</source>
        <translation>Urbino 12</translation>
    </message>
    <message>
        <location line="+3"/>
        <source> Podpowiedzi </source>
        <translation> Hints </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pokazuj podpowiedzi</source>
        <translation>Show hints</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Krótkie wskazówki na ekranie w pierwszych minutach jazdy.</source>
        <translation>Short hints on the screen in the first minutes of a run.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source> Język </source>
        <translation> Language </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Język gry i Opcji. Według systemu: polski, gdy system mówi po polsku (lub nie wybrano języka), inaczej angielski. Zmiana działa od następnego uruchomienia.</source>
        <translation>The language of the game and of Opcje. As the system: Polish when the system speaks Polish (or no language is set), English otherwise. A change takes effect at the next start.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Według systemu</source>
        <translation>As the system</translation>
    </message>
    <message>
        <location line="+47"/>
        <source> Tryb klasyczny </source>
        <translation> Classic mode </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gra taka, jak ją zaprojektowano</source>
        <translation>The game as it was designed</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Wszystkie dodatki naraz działają jak w pierwotnej grze; poniżej widać, czego gra wtedy użyje. Twoje ustawienia wracają po odznaczeniu.</source>
        <translation>Every extra at once works as in the original game; below you see what the game then uses. Your settings come back when you uncheck it.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <location filename="../form1.cpp" line="+116"/>
        <source>Trevik: Opcje</source>
        <translation>Trevik: Options</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Ogólne</source>
        <translation>General</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Grafika</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dźwięk</source>
        <translation>Sound</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tymczasowe opcje</source>
        <translation>Temporary options</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Klawiszologia</source>
        <translation>Keys</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Co nowego</source>
        <translation>What&apos;s new</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dodatki</source>
        <translation>Extras</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Autoustawienia </source>
        <translation> Presets </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Niskie</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ustawienia dla najwolniejszych komputerów. Największa wydajność kosztem najgorszej grafiki.</source>
        <translation>Settings for the slowest computers. The best speed at the cost of the worst graphics.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Średnie</source>
        <translation>Medium</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ustawienia dla średnich komputerów. Średnia grafika kosztem mniejszej wydajności.</source>
        <translation>Settings for average computers. Average graphics at the cost of less speed.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Wysokie</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ustawienia dla najlepszych komputerów. Najlepsza grafika kosztem najgorszej wydajności.</source>
        <translation>Settings for the best computers. The best graphics at the cost of the worst speed.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> Rozdzielczość </source>
        <translation> Resolution </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Rozdzielczość z jaką ma się uruchomić gra</source>
        <translation>The resolution the game starts with</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> Jakość tekstur </source>
        <translation> Texture quality </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wysoka</source>
        <translation>High</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tekstury o najwyższej rozdzielczości</source>
        <translation>Textures of the highest resolution</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Niska</source>
        <translation>Low</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tekstury o najniższej rozdzielczości</source>
        <translation>Textures of the lowest resolution</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Mipmaping </source>
        <translation> Mipmapping </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Włączony</source>
        <translation>On</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Włącz mipmaping (gorsza grafika, lepsza wydajność)</source>
        <translation>Mipmapping on (worse graphics, better speed)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wyłączony</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wyłącz mipmaping (lepsza grafika, gorsza wydajność)</source>
        <translation>Mipmapping off (better graphics, worse speed)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Funkcja alpha </source>
        <translation> Alpha function </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alpha test</source>
        <translation>Alpha test</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gorsza grafika, ale lepsza wydajność</source>
        <translation>Worse graphics, but better speed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blend</source>
        <translation>Blend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lepsza grafika, ale gorsza wydajność</source>
        <translation>Better graphics, but worse speed</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> Karta dźwiękowa </source>
        <translation> Sound card </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Podstawowy sterownik dźwięku</source>
        <translation>Default sound driver</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sterowniki karty dźwiękowej</source>
        <translation>Sound card drivers</translation>
    </message>
    <message>
        <location line="+1"/>
        <source> Folder dla plików mp3 (Radio) </source>
        <translation> Folder of mp3 files (radio) </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>szukaj</source>
        <translation>browse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Przeszukaj folder z plikami muzycznymi</source>
        <translation>Browse for the folder with music files</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>domyślny</source>
        <translation>default</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ustaw domyślny katalog</source>
        <translation>Set the default folder</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Info o karcie dźwiękowej </source>
        <translation> Sound card info </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maksymalna ilość sampli:</source>
        <translation>Most samples:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Maksymalna ilość kanałów:</source>
        <translation>Most channels:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> Zachmurzenie (Pora dnia) </source>
        <translation> Clouds (time of day) </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Małe (Dzień)</source>
        <translation>Few (day)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Wyłącz zachmurzenie (Dzień)</source>
        <translation>Clouds off (day)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Duże (Noc)</source>
        <translation>Many (night)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Włącz zachmurzenie (Noc)</source>
        <translation>Clouds on (night)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Sterowanie </source>
        <translation> Controls </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Klawiatura</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>&amp;Zapisz</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zapisz aktualne ustawienia</source>
        <translation>Save the current settings</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Z&amp;apisz i uruchom grę</source>
        <translation>S&amp;ave and start the game</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zapisz aktualne ustawienia i uruchom grę</source>
        <translation>Save the current settings and start the game</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Za&amp;mknij</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zamknij program</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>Opcje.bmp</source>
        <extracomment>The picture with its caption in this language, painted by the data generator into Dane/Jezyki/CODE/Opcje.bmp; Opcje.bmp (Polish) while there is none.</extracomment>
        <translation>Dane/Jezyki/en/Opcje.bmp</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Inicjalizacja dźwięku zakończyła się niepowodzeniem!</source>
        <translation>The sound could not be started!</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Klawiszologia.txt</source>
        <extracomment>The key help file in this language, beside the programs (Klawiszologia.txt until there is one).</extracomment>
        <translation>Keys.txt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Co nowego.txt</source>
        <extracomment>The release notes in this language, beside the programs.</extracomment>
        <translation>News.txt</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Nie mogę znaleźć pliku %1 :(</source>
        <translation>Cannot find the file %1 :(</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Nie można odczytać ustawień: %1</source>
        <translation>Cannot read the settings: %1</translation>
    </message>
    <message>
        <location line="-59"/>
        <location line="+2"/>
        <location line="+58"/>
        <location line="+53"/>
        <source>Błąd</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Błąd zapisu ustawień!</source>
        <translation>The settings could not be saved!</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <location filename="../form2.cpp" line="+78"/>
        <source>Folder dla radia</source>
        <translation>Folder for the radio</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Folder domowy</source>
        <translation>Home folder</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Muzyka</source>
        <translation>Music</translation>
    </message>
</context>
</TS>
