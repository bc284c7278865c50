 
	INHERITED Form2: TForm2
end
