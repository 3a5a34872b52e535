<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>ExtrasPage</name>
    <message>
        <source> Ekran </source>
        <translation> Screen </translation>
    </message>
    <message>
        <source>Zmiana trybu przełącza monitor na rozdzielczość z karty „Grafika”. Pełny ekran zostawia rozdzielczość pulpitu i skaluje obraz, zachowując jego proporcje. Okno: gra w zwykłym oknie.</source>
        <translation>A mode change switches the monitor to the resolution of the “Graphics” page. Full screen keeps the desktop&apos;s resolution and scales the picture, keeping its proportions. Window: the game in a normal window.</translation>
    </message>
    <message>
        <source>Zmiana trybu wyświetlania</source>
        <translation>Display mode change</translation>
    </message>
    <message>
        <source>Pełny ekran, obraz skalowany</source>
        <translation>Full screen, picture scaled</translation>
    </message>
    <message>
        <source>Okno</source>
        <translation>Window</translation>
    </message>
    <message>
        <source> Martwa strefa joysticka </source>
        <translation> Joystick dead zone </translation>
    </message>
    <message>
        <source>Wychylenie drążka wokół środka (i pedałów w spoczynku), które gra uznaje za brak ruchu.</source>
        <translation>Stick travel around the centre (and pedal travel at rest) that the game takes as no movement.</translation>
    </message>
    <message>
        <source> Autobus w grze z menu </source>
        <translation> Bus of a game from the menu </translation>
    </message>
    <message>
        <source>Autobus, którym jedzie gra rozpoczęta z menu tytułowego.</source>
        <translation>The bus a game started from the title menu drives.</translation>
    </message>
    <message>
        <source>Volvo 7000</source>
        <translation>Volvo 7000</translation>
    </message>
    <message>
        <source>Urbino 12</source>
        <translation>Urbino 12</translation>
    </message>
    <message>
        <source> Podpowiedzi </source>
        <translation> Hints </translation>
    </message>
    <message>
        <source>Pokazuj podpowiedzi</source>
        <translation>Show hints</translation>
    </message>
    <message>
        <source>Krótkie wskazówki na ekranie w pierwszych minutach jazdy.</source>
        <translation>Short hints on the screen in the first minutes of a run.</translation>
    </message>
    <message>
        <source> Język </source>
        <translation> Language </translation>
    </message>
    <message>
        <source>Język gry i Opcji. Według systemu: polski, gdy system mówi po polsku (lub nie wybrano języka), inaczej angielski. Zmiana działa od następnego uruchomienia.</source>
        <translation>The language of the game and of Opcje. As the system: Polish when the system speaks Polish (or no language is set), English otherwise. A change takes effect at the next start.</translation>
    </message>
    <message>
        <source>Według systemu</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source> Tryb klasyczny </source>
        <translation> Classic mode </translation>
    </message>
    <message>
        <source>Gra taka, jak ją zaprojektowano</source>
        <translation>The game as it was designed</translation>
    </message>
    <message>
        <source>Wszystkie dodatki naraz działają jak w pierwotnej grze; poniżej widać, czego gra wtedy użyje. Twoje ustawienia wracają po odznaczeniu.</source>
        <translation>Every extra at once works as in the original game; below you see what the game then uses. Your settings come back when you uncheck it.</translation>
    </message>
    <message>
        <source> Trasa </source>
        <translation> Route </translation>
    </message>
    <message>
        <source> Kolizje </source>
        <translation> Collisions </translation>
    </message>
    <message>
        <source>Budynki, drzewa, słupy i samochód są twarde</source>
        <translation>Buildings, trees, posts and the car are solid</translation>
    </message>
    <message>
        <source>Autobus zatrzymuje się na przeszkodach, a uderzenie kosztuje punkty karne zależnie od prędkości. Poza jezdnią jedzie się wolniej. Samochód czeka, gdy autobus stoi mu na drodze.</source>
        <translation>The bus stops at obstacles, and a hit costs penalty points by its speed. Off the road the bus is slower. The car waits while the bus stands in its way.</translation>
    </message>
    <message>
        <source> Nagrania kursów </source>
        <translation> Recorded runs </translation>
    </message>
    <message>
        <source>Nagrywaj każdy kurs</source>
        <translation>Record every run</translation>
    </message>
    <message>
        <source>Każdy kurs zapisuje się w folderze „replays”; zostaje 20 ostatnich i każdy, który ustanowił najlepszy wynik.</source>
        <translation>Every run is saved in the folder “replays”; the last 20 are kept, and every run that set a best result.</translation>
    </message>
    <message>
        <source> Duch </source>
        <translation> Ghost </translation>
    </message>
    <message>
        <source>Pokazuj ducha najlepszego kursu</source>
        <translation>Show the ghost of the best run</translation>
    </message>
    <message>
        <source>Półprzezroczysty autobus jedzie jak najlepszy nagrany kurs tej trasy i tego autobusu; na przystankach widać, ile sekund przed nim lub za nim jesteś.</source>
        <translation>A translucent bus drives as the best recorded run of this route and bus did; at the stops you see how many seconds ahead of it or behind it you are.</translation>
    </message>
    <message>
        <source>Miasto: %1. Linia %2. Długość: %3 km. Przystanki: %4.</source>
        <translation>Town: %1. Line %2. Length: %3 km. Stops: %4.</translation>
    </message>
    <message>
        <source>Źródło: %1.</source>
        <translation>Source: %1.</translation>
    </message>
    <message>
        <source>Trasa własna gry.</source>
        <translation>The game&apos;s own route.</translation>
    </message>
    <message>
        <source>Nie znaleziono tej trasy: gra pojedzie trasą Test.</source>
        <translation>This route was not found: the game will drive the route Test.</translation>
    </message>
    <message>
        <source>Trasa, którą jedzie gra: folder w Dane/Trasy z rozkładem w Dane/Rozklady. Trasy, której nie da się wczytać, gra nie jedzie: jedzie trasą Test. Twoje trasy z mapy (trevik --import-osm) są oznaczone „twoja”.</source>
        <translation>The route the game drives: a folder in Dane/Trasy with its timetable in Dane/Rozklady. A route that cannot be loaded is not driven: the game drives the route Test. Your routes made from a map (trevik --import-osm) are marked “yours”.</translation>
    </message>
    <message>
        <source> (twoja)</source>
        <translation> (yours)</translation>
    </message>
</context>
<context>
    <name>KeysPage</name>
    <message>
        <source>Czynność</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Klawisze</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Pad</source>
        <translation>Pad</translation>
    </message>
    <message>
        <source>Przypisz klawisz…</source>
        <translation>Bind a key…</translation>
    </message>
    <message>
        <source>Przywróć domyślne</source>
        <translation>Restore defaults</translation>
    </message>
    <message>
        <source>Tego klawisza gra nie rozpoznaje. Wybierz inny.</source>
        <translation>The game does not know this key. Choose another one.</translation>
    </message>
    <message>
        <source>Tę czynność mają tylko przyciski pada (wpis Pad.… w Opcje.ini).</source>
        <translation>Only pad buttons have this action (a Pad.… entry in Opcje.ini).</translation>
    </message>
    <message>
        <source>Naciśnij klawisz dla: %1</source>
        <translation>Press a key for: %1</translation>
    </message>
    <message>
        <source>%1: klawisz %2.</source>
        <translation>%1: key %2.</translation>
    </message>
    <message>
        <source>Uwaga: klawisz %1 ma też: %2. Gra przypisze go tylko jednej czynności; zmień klawisz jednej z nich.</source>
        <translation>Note: the key %1 also has: %2. The game gives it to one action only; change the key of one of them.</translation>
    </message>
    <message>
        <source>Przywrócono domyślne klawisze i przyciski.</source>
        <translation>The default keys and buttons are back.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Trevik: Opcje</source>
        <translation>Trevik: Options</translation>
    </message>
    <message>
        <source>Ogólne</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Grafika</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Dźwięk</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Tymczasowe opcje</source>
        <translation>Temporary options</translation>
    </message>
    <message>
        <source>Klawiszologia</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Co nowego</source>
        <translation>What&apos;s new</translation>
    </message>
    <message>
        <source>Dodatki</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source> Autoustawienia </source>
        <translation> Presets </translation>
    </message>
    <message>
        <source>Niskie</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Ustawienia dla najwolniejszych komputerów. Największa wydajność kosztem najgorszej grafiki.</source>
        <translation>Settings for the slowest computers. The best speed at the cost of the worst graphics.</translation>
    </message>
    <message>
        <source>Średnie</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Ustawienia dla średnich komputerów. Średnia grafika kosztem mniejszej wydajności.</source>
        <translation>Settings for average computers. Average graphics at the cost of less speed.</translation>
    </message>
    <message>
        <source>Wysokie</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Ustawienia dla najlepszych komputerów. Najlepsza grafika kosztem najgorszej wydajności.</source>
        <translation>Settings for the best computers. The best graphics at the cost of the worst speed.</translation>
    </message>
    <message>
        <source> Rozdzielczość </source>
        <translation> Resolution </translation>
    </message>
    <message>
        <source>Rozdzielczość z jaką ma się uruchomić gra</source>
        <translation>The resolution the game starts with</translation>
    </message>
    <message>
        <source> Jakość tekstur </source>
        <translation> Texture quality </translation>
    </message>
    <message>
        <source>Wysoka</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Tekstury o najwyższej rozdzielczości</source>
        <translation>Textures of the highest resolution</translation>
    </message>
    <message>
        <source>Niska</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Tekstury o najniższej rozdzielczości</source>
        <translation>Textures of the lowest resolution</translation>
    </message>
    <message>
        <source> Mipmaping </source>
        <translation> Mipmapping </translation>
    </message>
    <message>
        <source>Włączony</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Włącz mipmaping (gorsza grafika, lepsza wydajność)</source>
        <translation>Mipmapping on (worse graphics, better speed)</translation>
    </message>
    <message>
        <source>Wyłączony</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Wyłącz mipmaping (lepsza grafika, gorsza wydajność)</source>
        <translation>Mipmapping off (better graphics, worse speed)</translation>
    </message>
    <message>
        <source> Funkcja alpha </source>
        <translation> Alpha function </translation>
    </message>
    <message>
        <source>Alpha test</source>
        <translation>Alpha test</translation>
    </message>
    <message>
        <source>Gorsza grafika, ale lepsza wydajność</source>
        <translation>Worse graphics, but better speed</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>Lepsza grafika, ale gorsza wydajność</source>
        <translation>Better graphics, but worse speed</translation>
    </message>
    <message>
        <source> Karta dźwiękowa </source>
        <translation> Sound card </translation>
    </message>
    <message>
        <source>Podstawowy sterownik dźwięku</source>
        <translation>Default sound driver</translation>
    </message>
    <message>
        <source>Sterowniki karty dźwiękowej</source>
        <translation>Sound card drivers</translation>
    </message>
    <message>
        <source> Folder dla plików mp3 (Radio) </source>
        <translation> Folder of mp3 files (radio) </translation>
    </message>
    <message>
        <source>szukaj</source>
        <translation>browse</translation>
    </message>
    <message>
        <source>Przeszukaj folder z plikami muzycznymi</source>
        <translation>Browse for the folder with music files</translation>
    </message>
    <message>
        <source>domyślny</source>
        <translation>default</translation>
    </message>
    <message>
        <source>Ustaw domyślny katalog</source>
        <translation>Set the default folder</translation>
    </message>
    <message>
        <source> Info o karcie dźwiękowej </source>
        <translation> Sound card info </translation>
    </message>
    <message>
        <source>Maksymalna ilość sampli:</source>
        <translation>Most samples:</translation>
    </message>
    <message>
        <source>Maksymalna ilość kanałów:</source>
        <translation>Most channels:</translation>
    </message>
    <message>
        <source> Zachmurzenie (Pora dnia) </source>
        <translation> Clouds (time of day) </translation>
    </message>
    <message>
        <source>Małe (Dzień)</source>
        <translation>Few (day)</translation>
    </message>
    <message>
        <source>Wyłącz zachmurzenie (Dzień)</source>
        <translation>Clouds off (day)</translation>
    </message>
    <message>
        <source>Duże (Noc)</source>
        <translation>Many (night)</translation>
    </message>
    <message>
        <source>Włącz zachmurzenie (Noc)</source>
        <translation>Clouds on (night)</translation>
    </message>
    <message>
        <source> Sterowanie </source>
        <translation> Controls </translation>
    </message>
    <message>
        <source>Klawiatura</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>&amp;Zapisz</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Zapisz aktualne ustawienia</source>
        <translation>Save the current settings</translation>
    </message>
    <message>
        <source>Z&amp;apisz i uruchom grę</source>
        <translation>S&amp;ave and start the game</translation>
    </message>
    <message>
        <source>Zapisz aktualne ustawienia i uruchom grę</source>
        <translation>Save the current settings and start the game</translation>
    </message>
    <message>
        <source>Za&amp;mknij</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Zamknij program</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Opcje.bmp</source>
        <extracomment>The picture with its caption in this language, painted by the data generator into Dane/Jezyki/CODE/Opcje.bmp; Opcje.bmp (Polish) while there is none.</extracomment>
        <translation>Dane/Jezyki/en/Opcje.bmp</translation>
    </message>
    <message>
        <source>Inicjalizacja dźwięku zakończyła się niepowodzeniem!</source>
        <translation>The sound could not be started!</translation>
    </message>
    <message>
        <source>Klawiszologia.txt</source>
        <extracomment>The key help file in this language, beside the programs (Klawiszologia.txt until there is one).</extracomment>
        <translation>Keys.txt</translation>
    </message>
    <message>
        <source>Co nowego.txt</source>
        <extracomment>The release notes in this language, beside the programs.</extracomment>
        <translation>News.txt</translation>
    </message>
    <message>
        <source>Nie mogę znaleźć pliku %1 :(</source>
        <translation>Cannot find the file %1 :(</translation>
    </message>
    <message>
        <source>Nie można odczytać ustawień: %1</source>
        <translation>Cannot read the settings: %1</translation>
    </message>
    <message>
        <source>Błąd</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Błąd zapisu ustawień!</source>
        <translation>The settings could not be saved!</translation>
    </message>
    <message>
        <source>Klawisze</source>
        <translation>Keys</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Folder dla radia</source>
        <translation>Folder for the radio</translation>
    </message>
    <message>
        <source>Folder domowy</source>
        <translation>Home folder</translation>
    </message>
    <message>
        <source>Muzyka</source>
        <translation>Music</translation>
    </message>
</context>
</TS>
